#pragma once
// Keys that command rather than type (the arrow keys). The desktop window hands each press to
// the newest handler that takes it; a screen that answers them installs a handler while it is
// shown and removes it, by owner, when it goes. Main thread only.
#include <functional>

namespace ui::keyCommands {

enum class Key { Left, Right, Up, Down };

// Answers whether it took the key; one that does not passes it to the handler before it.
using Handler = std::function<bool(Key)>;

void add(const void* owner, Handler handler);
void remove(const void* owner);
// True when a handler took the key.
bool press(Key key);

}  // namespace ui::keyCommands
