#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "SDK/transport/TamorHTTPClient.h"

TEST(QueryString, EscapesEveryByteButTheUnreservedFew) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"x y+z/\xC3\xA9", "x%20y%2Bz%2F%C3%A9"},
        {"[1].2", "[1].2"},
        {"-_.'*,", "-_.'*,"},
        {":/?&=;+!@#$()~", "%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%7E"},
        {"\"<>%\\^`{|}", "%22%3C%3E%25%5C%5E%60%7B%7C%7D"},
        {"AZaz09", "AZaz09"},
        {"\xD0\x9F\n", "%D0%9F%0A"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TamorEscapeQueryValue(c.in, TamorStringEncoding::UTF8), c.out) << c.in;
}

TEST(QueryString, FlattensNestedMapsAndListsAndWritesNumbersPlainly) {
    core::Json params = {{"a", {{"b", 1}, {"c", {2, 3}}}}, {"n", 1.5}, {"s", "x y"}, {"t", true}};
    std::vector<std::string> keys;
    for (const auto& c : TamorQueryComponentsForValue(std::nullopt, params)) keys.push_back(c.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a[b]", "a[c][]", "a[c][]", "n", "s", "t"}));
    EXPECT_EQ(TamorBuildQueryString(params, TamorStringEncoding::UTF8), "a[b]=1&a[c][]=2&a[c][]=3&n=1.5&s=x%20y&t=1");
}

TEST(HTTPClient, DefaultHeadersInOrder) {
    TamorHTTPClient client;
    const auto& fields = client.defaultHeaders().fields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], (net::Headers::Field{"Accept-Encoding", "gzip"}));
    EXPECT_EQ(fields[1].first, "Accept-Language");
    EXPECT_TRUE(fields[1].second.ends_with(", en-us;q=0.8")) << fields[1].second;
    EXPECT_EQ(fields[2].first, "User-Agent");
    // The machine's own system and release, and the idiom as the model.
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    const std::string system = std::string(" (unknown, ") + names.sysname + " " + names.release + ", Phone, Scale/";
    EXPECT_NE(fields[2].second.find(system), std::string::npos) << fields[2].second;
    client.setDefaultHeaderValue("Accept-Encoding", std::nullopt);
    EXPECT_FALSE(client.defaultHeaders().has("Accept-Encoding"));
}

TEST(HTTPClient, ParametersGoInTheURLOrTheFormBody) {
    TamorHTTPClient client;
    core::Json params = {{"q", "a b"}};
    core::Json empty = core::Json::object();
    struct Case {
        std::string method, path;
        const core::Json* params;
        std::string url, body;
        bool formType;
    } cases[] = {
        {"GET", "search", &params, "http://h/api/search?q=a%20b", "", false},
        {"GET", "search?x=1", &params, "http://h/api/search?x=1&q=a%20b", "", false},
        {"DELETE", "item", &params, "http://h/api/item?q=a%20b", "", false},
        {"get", "search", &params, "http://h/api/search", "q=a%20b", true},  // only the exact method names
        {"POST", "send", &params, "http://h/api/send", "q=a%20b", true},
        {"POST", "send", &empty, "http://h/api/send", "", true},
        {"GET", "search", &empty, "http://h/api/search?", "", false},
        {"POST", "send", nullptr, "http://h/api/send", "", false},
        {"GET", "", nullptr, "http://h/api/", "", false},
    };
    for (const auto& c : cases) {
        net::Request r = client.requestWithMethodPathParametersBaseURL(c.method, c.path, c.params, "http://h/api/");
        EXPECT_EQ(r.url(), c.url) << c.method << " " << c.path;
        EXPECT_EQ(r.httpMethod(), c.method);
        EXPECT_EQ(r.httpBody(), c.body) << c.method << " " << c.path;
        EXPECT_EQ(r.hasHTTPBody(), c.formType) << c.method << " " << c.path;
        EXPECT_EQ(r.valueForHTTPHeaderField("Content-Type"),
                  c.formType ? std::optional<std::string>("application/x-www-form-urlencoded; charset=utf-8") : std::nullopt);
        EXPECT_EQ(r.valueForHTTPHeaderField("Accept-Encoding"), "gzip");
    }
}

TEST(HTTPClient, MultipartWithNothingAppendedIsThePlainRequest) {
    TamorHTTPClient client;
    core::Json empty = core::Json::object();
    net::Request r = client.multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
        "POST", "", &empty, [](TamorStreamingMultipartFormData&) {}, "http://h/upload");
    EXPECT_EQ(r.url(), "http://h/upload");
    EXPECT_FALSE(r.httpBodyStream());
    EXPECT_FALSE(r.hasHTTPBody());
    EXPECT_FALSE(r.valueForHTTPHeaderField("Content-Type"));
}
