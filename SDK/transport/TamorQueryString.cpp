#include "SDK/transport/TamorQueryString.h"

#include "platform/core/Url.h"

std::string TamorQueryStringComponent::valueText() const {
    if (value.is_binary()) {
        const auto& bytes = value.get_binary();
        return std::string(bytes.begin(), bytes.end());
    }
    return core::jsonToString(value);
}

std::string TamorQueryStringComponent::URLEncodedStringValueWithEncoding(TamorStringEncoding encoding) const {
    return key + "=" + TamorEscapeQueryValue(valueText(), encoding);
}

std::vector<TamorQueryStringComponent> TamorQueryComponentsForValue(const std::optional<std::string>& key,
                                                                    const core::Json& value) {
    std::vector<TamorQueryStringComponent> out;
    if (value.is_object()) {
        for (const auto& [k, v] : value.items()) {
            auto nested = TamorQueryComponentsForValue(key ? *key + "[" + k + "]" : k, v);
            out.insert(out.end(), std::make_move_iterator(nested.begin()), std::make_move_iterator(nested.end()));
        }
    } else if (value.is_array()) {
        for (const auto& v : value) {
            auto nested = TamorQueryComponentsForValue(key.value_or("") + "[]", v);
            out.insert(out.end(), std::make_move_iterator(nested.begin()), std::make_move_iterator(nested.end()));
        }
    } else {
        out.push_back({key.value_or(""), value});
    }
    return out;
}

std::string TamorBuildQueryString(const core::Json& parameters, TamorStringEncoding encoding) {
    std::string out;
    for (const auto& component : TamorQueryComponentsForValue(std::nullopt, parameters)) {
        if (!out.empty()) out += '&';
        out += component.URLEncodedStringValueWithEncoding(encoding);
    }
    return out;
}

std::string TamorEscapeQueryValue(std::string_view text, TamorStringEncoding) {
    return core::percentEscape(text, core::EscapeSet::queryValue());
}
