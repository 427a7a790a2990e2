#pragma once
// What the composers send for what the member typed: the text tidied (messages, posts and
// comments alike), and a comment answer's leading "Name," turned into the mention markup the
// service links.
#include <cstdint>
#include <string>

namespace composed_text {

// Trimmed of white space at both ends, runs of three or more line feeds cut to two and runs
// of spaces to one; empty when nothing but spaces and line feeds was typed.
std::string normalized(const std::string& text);

// `text` with its leading "Name," of the answered `owner` (a member, or a community's id
// negated) written as that member's or community's mention; unchanged when it does not start
// with the name the cache holds, or the cache does not know the owner.
std::string mentionMarkup(const std::string& text, std::int64_t owner);

}  // namespace composed_text
