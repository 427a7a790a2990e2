#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// A PNG file of 8-bit RGB pixels (row after row, 3 bytes each).
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
// A picture of the given digits on a noisy background, as captcha panels show.
std::string captchaPng(const std::string& digits);
// A plain picture whose colour follows the seed: stands in for avatars and photos.
std::string placeholderPng(int width, int height, const std::string& seed);
// A drawn map tile (land, a grid of streets, a river) with a marker at its centre: the picture
// the simulator's static map service answers for any place.
std::string mapTilePng(int width, int height);

}  // namespace sim
