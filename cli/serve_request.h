// A request of the service in the program's words: its fields as the
// command line's options, the picture they draw and its HTTP terms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drawing.h"
#include "options.h"

namespace qm {

// The fields of a request, as the program's command line would give them
// ("--xdim", "0.5mm", ..., "--", TEXT), or why they cannot be.
struct Words {
    std::vector<std::string> args;
    std::string format;   // png unless the request names another
    std::string refused;  // empty: the words are the program's
};

// The fields of a query string (name=value&..., percent-encoded).
Words WordsOfQuery(std::string_view query);
// The fields of a JSON object ({"text": "...", "xdim": "0.5mm", "mono": true}).
Words WordsOfJson(std::string_view body);

// A strong entity tag for the picture of these words: the same words give
// the same picture with this version of the library.
std::string EntityTag(const Words &words);

// Whether an If-None-Match header's list names the tag; "*" names any.
bool NoneMatch(std::string_view header, const std::string &tag);

// The media type of a picture format.
const char *MediaType(const std::string &format);

// The picture of the words, or the program's sentence on why not and
// whether the fault is the request's.
struct Picture {
    std::string bytes;
    std::string notes;    // a warning or note of the program's, if any
    std::string refused;  // empty: drawn
    bool requestFault = true;
};
Picture Draw(const Words &words);

// The program's drawing of one symbol (main.cpp's), into memory: notes
// and warnings are given back rather than said.
Result DrawToMemory(const Options &options, std::string &picture, std::string &notes);

}  // namespace qm
