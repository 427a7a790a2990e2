#pragma once
// Query strings of the transport: parameter maps flattened to key/value pairs ("a[b]", "a[c][]"),
// values escaped byte by byte, pairs joined with "&". Keys are never escaped. Pure functions,
// safe on any thread.
#include <optional>
#include <string>
#include <vector>

#include "SDK/transport/TamorMultipartBodyStreamElement.h"
#include "platform/core/Json.h"

struct TamorQueryStringComponent {
    std::string key;
    core::Json value;  // text, number, bool or bytes (a binary value)

    // "key=escaped value".
    std::string URLEncodedStringValueWithEncoding(TamorStringEncoding encoding) const;
    // The value's text form: text unchanged, numbers in plain decimal, bytes as they are.
    std::string valueText() const;
};

std::vector<TamorQueryStringComponent> TamorQueryComponentsForValue(const std::optional<std::string>& key,
                                                                    const core::Json& value);
std::string TamorBuildQueryString(const core::Json& parameters, TamorStringEncoding encoding);
// Every byte "%XX" in upper-case hex, except ASCII letters, digits and - _ . ' * , [ ]
std::string TamorEscapeQueryValue(std::string_view text, TamorStringEncoding encoding);
