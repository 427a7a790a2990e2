#pragma once
// The author header of a post row, as the lists that show posts fill it: the avatar's tag is
// the author's id; a group (id 0 or below) shows its name and picture and no online mark; a
// member shows the full name, the picture and the online mark by how they are online. An
// author missing from the cache leaves the name and picture as they were.
#include <cstdint>

#include "walls/WallViewCell.h"

class TamorPost;
class WallViewCellWithComment;

void fillPostAuthor(WallViewCell& cell, std::int64_t fromId);
// The strip under a post row: the post's last comment, its author and how many comments there
// are. A reused row never keeps the name of the comment it showed before.
void fillLastComment(WallViewCellWithComment& cell, const TamorPost& post);
