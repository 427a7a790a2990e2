#include <gtest/gtest.h>

#include <fstream>

#include "SDK/transport/TamorHTTPClient.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "SDK/transport/TamorStreamingMultipartFormData.h"
#include "platform/core/RunLoop.h"
#include "platform/net/Url.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace {

std::string readAll(net::InputStream& stream, std::size_t chunk) {
    stream.open();
    std::string out;
    std::vector<std::uint8_t> buffer(chunk);
    for (;;) {
        long n = stream.read(buffer.data(), chunk);
        EXPECT_GE(n, 0);
        if (n <= 0) break;
        out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
    }
    stream.close();
    return out;
}

std::string writeFile(const testsupport::TempDir& dir, const std::string& name, const std::string& content) {
    auto path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << content;
    return net::url::fileURLWithPath(path.string());
}

const std::string kBoundary = "Boundary+0xAbCdEfGbOuNdArY";

}  // namespace

TEST(Multipart, OneFieldGivesTheExact109ByteBody) {
    TamorStreamingMultipartFormData form(net::Request("http://h/upload"));
    form.appendPartWithFormDataName("1", "a");
    net::Request request = form.requestByFinalizingMultipartFormData();
    std::string expected = "--" + kBoundary + "\r\n" + "Content-Disposition: form-data; name=\"a\"\r\n\r\n1" + "\r\n--" +
                           kBoundary + "--\r\n";
    ASSERT_EQ(expected.size(), 109u);
    EXPECT_EQ(request.valueForHTTPHeaderField("Content-Length"), "109");
    EXPECT_EQ(request.valueForHTTPHeaderField("Content-Type"), "multipart/form-data; boundary=" + kBoundary);
    ASSERT_TRUE(request.httpBodyStream());
    EXPECT_EQ(readAll(*request.httpBodyStream(), 4096), expected);
    // Reading after close gives nothing.
    std::uint8_t byte;
    EXPECT_EQ(request.httpBodyStream()->read(&byte, 1), 0);
}

TEST(Multipart, FilePartsHeadersAndOneByteReadsAcrossElementBorders) {
    testsupport::TempDir dir;
    auto build = [&] {
        auto stream = std::make_shared<TamorMultipartBodyStream>();
        stream->addFormDataName("v", "field");
        EXPECT_TRUE(stream->addFileFromURLNameError(writeFile(dir, "photo.JPG", "JPEGDATA"), "photo", nullptr));
        EXPECT_TRUE(stream->addFileFromURLNameError(writeFile(dir, "blob.qqq", "xyz"), "file", nullptr));
        return stream;
    };
    auto whole = build();
    std::string body = readAll(*whole, 1 << 16);
    std::string expected = "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"field\"\r\n\r\nv" +
                           "\r\n--" + kBoundary + "\r\n" +
                           "Content-Disposition: form-data; name=\"photo\"; filename=\"photo.JPG\"\r\n"
                           "Content-Type: image/jpeg\r\n\r\nJPEGDATA" +
                           "\r\n--" + kBoundary + "\r\n" +
                           "Content-Disposition: form-data; name=\"file\"; filename=\"blob.qqq\"\r\n\r\nxyz" +
                           "\r\n--" + kBoundary + "--\r\n";
    EXPECT_EQ(body, expected);
    EXPECT_EQ(whole->contentLength(), expected.size());
    EXPECT_EQ(readAll(*build(), 1), expected);
}

TEST(Multipart, BadFileURLsAddNothingAndLeaveThePlainRequest) {
    TamorHTTPClient client;
    struct Case {
        std::string url;
        const char* reason;
    } cases[] = {
        {"http://h/not-a-file.jpg", "Expected URL to be a file URL"},
        {"file:///no/such/file.jpg", "File URL not reachable."},
    };
    for (const auto& c : cases) {
        net::Error error;
        bool added = true;
        net::Request request = client.multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
            "POST", "", nullptr, [&](TamorStreamingMultipartFormData& form) { added = form.appendPartWithFileURLNameError(c.url, "photo", &error); },
            "http://127.0.0.1/upload");
        EXPECT_FALSE(added);
        EXPECT_EQ(error.domain(), "com.tamor.networking.error");
        EXPECT_EQ(error.code(), -1000);
        EXPECT_EQ(error.userInfoString(net::kLocalizedFailureReasonErrorKey), c.reason);
        EXPECT_FALSE(request.httpBodyStream());
        EXPECT_FALSE(request.valueForHTTPHeaderField("Content-Type"));
        EXPECT_FALSE(request.valueForHTTPHeaderField("Content-Length"));
    }
}

TEST(Multipart, UploadStreamsAFileAndParametersToTheServer) {
    testsupport::TempDir dir;
    std::string content;
    for (int i = 0; i < 300000; ++i) content += static_cast<char>('a' + i % 26);
    std::string fileURL = writeFile(dir, "video.mp4", content);

    testsupport::LoopbackServer server;
    std::string gotFile, gotType, gotName, gotParam;
    server.http.Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        auto file = req.get_file_value("video_file");
        gotFile = file.content;
        gotType = file.content_type;
        gotName = file.filename;
        gotParam = req.get_file_value("hash").content;
        res.set_content("{\"ok\":1}", "application/json");
    });
    server.start();

    TamorHTTPClient client;
    core::Json params = {{"hash", "h1"}};
    net::Request request = client.multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
        "POST", "", &params, [&](TamorStreamingMultipartFormData& form) { form.appendPartWithFileURLNameError(fileURL, "video_file"); },
        server.url("/upload"));
    std::int64_t lastTotal = 0, expectedTotal = 0;
    std::optional<core::Json> answer;
    auto op = TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
        request, nullptr, [&](const auto&, const auto&, const auto& json) { answer = json.value_or(core::Json()); },
        [&](const auto&, const auto&, const net::Error& e, const auto&) { ADD_FAILURE() << e.description(); answer = core::Json(); });
    op->setUploadProgressBlock([&](long, std::int64_t total, std::int64_t expected) {
        EXPECT_TRUE(core::RunLoop::isMainThread());
        lastTotal = total;
        expectedTotal = expected;
    });
    op->start();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return answer.has_value(); }, 20));
    EXPECT_EQ((*answer)["ok"], 1);
    EXPECT_TRUE(gotFile == content) << gotFile.size();
    EXPECT_EQ(gotType, "video/mp4");
    EXPECT_EQ(gotName, "video.mp4");
    EXPECT_EQ(gotParam, "h1");
    EXPECT_EQ(lastTotal, std::stoll(*request.valueForHTTPHeaderField("Content-Length")));
    EXPECT_EQ(expectedTotal, lastTotal);
}
