#include "sim/DocumentFiles.h"

#include <cstdio>

#include "platform/core/Json.h"
#include "sim/Png.h"
#include "sim/SimState.h"

namespace sim {
namespace {

using core::Json;

// Text for a PDF string literal: the characters that end or escape it are escaped, and
// anything outside printable ASCII becomes "?" (the standard fonts know nothing else).
std::string pdfText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        if (c >= 0x80) {
            if ((c & 0xC0) != 0x80) out += '?';  // one mark per character, not per byte
            continue;
        }
        out += (c < 0x20) ? ' ' : static_cast<char>(c);
    }
    return out;
}

// One A4 page with the title on it, its cross-reference table at the right offsets.
std::string onePagePdf(const std::string& title) {
    const std::string content = "BT /F1 18 Tf 72 770 Td (" + pdfText(title) + ") Tj ET";
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 6\n0000000000 65535 f \n";
    int number = 1;
    for (const auto& object : objects) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
    }
    const std::size_t start = pdf.size();
    pdf += xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
    return pdf;
}

std::string contentTypeFor(const std::string& ext) {
    if (ext == "pdf") return "application/pdf";
    if (ext == "txt") return "text/plain; charset=utf-8";
    if (ext == "docx") return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    if (ext == "xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (ext == "pptx") return "application/vnd.openxmlformats-officedocument.presentationml.presentation";
    return "application/octet-stream";
}

}  // namespace

void serveDocumentFile(SimState& state, std::int64_t did, const std::string& ext, httplib::Response& res) {
    std::string title;
    {
        std::lock_guard lock(state.mutex);
        const Json* doc = nullptr;
        for (const auto& d : state.world.collection("documents"))
            if (core::jsonInt64(d, "did") == did) doc = &d;
        if (!doc || core::jsonString(*doc, "ext") != ext) {
            res.status = 404;
            res.set_content("No such document", "text/plain");
            return;
        }
        if (auto upload = core::jsonStringIf(*doc, "upload_id")) {
            auto u = state.uploads.find(*upload);
            if (u != state.uploads.end()) {
                res.set_content(u->second.bytes,
                                u->second.contentType.empty() ? contentTypeFor(ext) : u->second.contentType);
                return;
            }
        }
        title = core::jsonString(*doc, "title");
    }
    if (ext == "pdf") return res.set_content(onePagePdf(title), "application/pdf");
    if (ext == "txt") return res.set_content(title + "\n", "text/plain; charset=utf-8");
    // A picture is served as what it is, a PNG, whatever its name says.
    if (ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "gif")
        return res.set_content(placeholderPng(640, 480, "d" + std::to_string(did)), "image/png");
    res.set_content(title + "\n", contentTypeFor(ext));
}

}  // namespace sim
