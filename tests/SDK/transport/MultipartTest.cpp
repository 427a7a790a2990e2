#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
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

// Anything but a plain file is refused when the part is added, at once: opening a pipe with no
// writer would otherwise wait inside the transfer, on the network thread.
TEST(Multipart, OnlyAPlainFileIsTakenAndAPipeIsRefusedWithoutWaiting) {
    testsupport::TempDir dir;
    const auto pipe = dir.path() / "photo.jpg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(pipe, dir.path() / "link.jpg");
    std::filesystem::create_directory(dir.path() / "folder.jpg");
    for (const char* name : {"photo.jpg", "link.jpg", "folder.jpg"}) {
        SCOPED_TRACE(name);
        TamorMultipartBodyStream stream;
        net::Error error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(stream.addFileFromURLNameError(net::url::fileURLWithPath((dir.path() / name).string()), "photo", &error));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(error.userInfoString(net::kLocalizedFailureReasonErrorKey), "Only a regular file can be sent.");
        EXPECT_EQ(stream.contentLength(), 0u);
    }

    // The size is the one the file had when it was added: the body says what it sends.
    const std::string url = writeFile(dir, "grows.png", "12345");
    TamorMultipartBodyStream stream;
    ASSERT_TRUE(stream.addFileFromURLNameError(url, "photo", nullptr));
    std::ofstream(dir.path() / "grows.png", std::ios::app) << "6789";
    const std::string body = readAll(stream, 7);
    EXPECT_EQ(body.size(), stream.contentLength());
    EXPECT_NE(body.find("\r\n\r\n12345\r\n--"), std::string::npos) << body;
}

// A file's name goes into its part's header quoted: it can neither end its parameter, add a
// parameter of its own, nor begin another header line.
TEST(Multipart, AFileNameCannotAddParametersOrHeaders) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        const char* parameter;
    } cases[] = {
        {"inj.png\"; name=\"access_token", R"(filename="inj.png\"; name=\"access_token")"},
        {"two\r\nlines.png", R"(filename="twolines.png")"},
        {"back\\slash.png", R"(filename="back\\slash.png")"},
        {"plain photo.png", R"(filename="plain photo.png")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TamorMultipartBodyStream stream;
        ASSERT_TRUE(stream.addFileFromURLNameError(writeFile(dir, c.name, "PNG"), "photo", nullptr));
        const std::string body = readAll(stream, 4096);
        const std::string expected =
            std::string("\r\nContent-Disposition: form-data; name=\"photo\"; ") + c.parameter + "\r\n\r\nPNG";
        EXPECT_NE(body.find(expected), std::string::npos) << body;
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
