#pragma once
// The files behind the world's documents: /static/doc/<did>.<ext>.
#include <httplib.h>

#include <cstdint>
#include <string>

namespace sim {

class SimState;

// Answers the document's file: the bytes uploaded for it, else a small file of its kind made
// from its title (a one-page PDF, a plain text, a picture; for other kinds a file of the
// kind's type that names the document). 404 for an unknown document or a wrong extension.
void serveDocumentFile(SimState& state, std::int64_t did, const std::string& ext, httplib::Response& res);

}  // namespace sim
