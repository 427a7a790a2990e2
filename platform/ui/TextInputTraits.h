#pragma once
// What a text input asks of the keyboard: its layout, the return key's title and automatic
// capitals. The stand-in keyboard has no layouts; the values are kept for the screens and
// tests to read.
namespace ui {

enum class KeyboardType { Default, AsciiCapable, NumbersAndPunctuation, Url, NumberPad, PhonePad, NamePhonePad, EmailAddress };
enum class ReturnKeyType { Default, Go, Join, Next, Route, Search, Send, Done };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };

}  // namespace ui
