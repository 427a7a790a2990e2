#pragma once
// How the conversation's held history maps onto its table. The table is turned upside down,
// so its first rows are at the bottom of the screen:
//   section 0        the peer's last-seen line (0 or 1 row)
//   section 1        the typing rows, newest record lowest
//   sections 2..k+1  one per day, newest day first; in each, the day's messages newest first
//                    and then the day header, so the header stands above its day on screen
//   section k+2      the history row that pulls older pages
// Days are kept oldest first by their key and messages oldest first within a day; these
// functions turn those indexes into rows and sections and back.
#include <memory>
#include <string>

class TamorMessage;

namespace chat_index {

inline constexpr int kLastSeenSection = 0;
inline constexpr int kTypingSection = 1;
inline constexpr int kFirstDaySection = 2;

// The section of the day key at index j of k keys, and back.
inline int sectionForDay(int k, int j) { return k - j + 1; }
inline int dayForSection(int k, int section) { return k - section + 1; }
// The row of message i of a day of n messages, and back; row n is the day header.
inline int rowForMessage(int n, int i) { return n - 1 - i; }
inline int messageForRow(int n, int row) { return n - 1 - row; }
// The typing record shown by row r of `count` records, and the row of record j.
inline int typingRecordForRow(int count, int row) { return count - 1 - row; }
inline int numberOfSections(int k) { return k + 3; }
inline int historySection(int k) { return k + 2; }
inline bool isDaySection(int k, int section) { return section >= kFirstDaySection && section <= k + 1; }

}  // namespace chat_index

// "%d_%02d_%02d" of the moment's year, month and day in the local calendar, so plain text
// order is date order.
std::string chatDayKey(double secondsSince1970);

// Oldest first: by mid, or by date when either mid is 0 or less or either message asks to be
// sorted by date (a local echo, a failed message).
bool messageOrderComparator(const TamorMessage& a, const TamorMessage& b);
// Plain text order of day keys.
inline bool valueComparator(const std::string& a, const std::string& b) { return a < b; }
