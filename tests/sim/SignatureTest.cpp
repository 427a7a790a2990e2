#include <gtest/gtest.h>

#include "platform/core/Md5.h"
#include "sim/FormBody.h"

namespace sim {
namespace {

TEST(FormBody, KeepsOrderAndDecodesEscapes) {
    auto body = FormBody::parse("b=2&a=x%20y%2Bz&c=&d=%D0%BF&a=last");
    ASSERT_TRUE(body);
    ASSERT_EQ(body->pairs.size(), 5u);
    EXPECT_EQ(body->pairs[0].first, "b");
    EXPECT_EQ(body->pairs[1].second, "x y+z");
    EXPECT_EQ(body->pairs[2].second, "");
    EXPECT_EQ(body->pairs[3].second, "п");
    EXPECT_EQ(*body->find("a"), "last");
    EXPECT_EQ(body->toJson()["a"], "last");
}

TEST(FormBody, RefusesBrokenBodies) {
    for (const char* raw : {"a=%", "a=%4", "a=%zz", "=1", "a=1&%G1=2"}) EXPECT_FALSE(FormBody::parse(raw)) << raw;
    EXPECT_TRUE(FormBody::parse(""));
    EXPECT_TRUE(FormBody::parse("a=1&&b=2&"));
}

// The client signs path + "?" + the unescaped body (token included) + secret, and puts
// "&sig=" with the digest last.
TEST(Signature, AcceptsWhatTheClientComputes) {
    const std::string path = "/method/messages.send";
    const std::string secret = "s3cr3t";
    const std::string unsignedBody = "message=a%20%26%20b&uid=5&access_token=tok";
    std::string sig = core::md5Hex(path + "?message=a & b&uid=5&access_token=tok" + secret);
    EXPECT_EQ(signatureFor(path, unsignedBody, secret), sig);
    EXPECT_EQ(checkSignature(path, unsignedBody + "&sig=" + sig, secret), SignatureCheck::Valid);

    // A call without parameters signs the token alone.
    std::string bare = core::md5Hex("/method/getServerTime?access_token=tok" + secret);
    EXPECT_EQ(checkSignature("/method/getServerTime", "access_token=tok&sig=" + bare, secret), SignatureCheck::Valid);
}

TEST(Signature, RefusesWhatWasNotSigned) {
    const std::string path = "/method/messages.send";
    const std::string secret = "s3cr3t";
    const std::string body = "message=hi&access_token=tok";
    std::string sig = signatureFor(path, body, secret);
    struct Case {
        std::string path, raw, secret;
        SignatureCheck expected;
    } cases[] = {
        {path, body, secret, SignatureCheck::Missing},
        {path, body + "&sig=" + sig, "other", SignatureCheck::Wrong},
        {path, "message=bye&access_token=tok&sig=" + sig, secret, SignatureCheck::Wrong},
        {"/method/messages.delete", body + "&sig=" + sig, secret, SignatureCheck::Wrong},
        {path, body + "&sig=" + sig + "&uid=5", secret, SignatureCheck::Wrong},
        {path, body + "&sig=" + sig.substr(1), secret, SignatureCheck::Wrong},
        {path, "message=%zz&access_token=tok&sig=" + sig, secret, SignatureCheck::Wrong},
    };
    for (const auto& c : cases) EXPECT_EQ(checkSignature(c.path, c.raw, c.secret), c.expected) << c.raw;
}

}  // namespace
}  // namespace sim
