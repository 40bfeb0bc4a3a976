// GS1 Digital Link URIs from element strings and back.
#pragma once

#include <string>
#include <string_view>

namespace qmgs1 {

// The element string as a Digital Link URI under domain (a scheme, a host
// and any path prefix; empty: https://id.gs1.org): the first primary key
// and its qualifiers as the path in their sequence's order, the GTIN as its
// 14 digits, the other identifiers, GS1's data attributes, as the query.
// The refusal, or empty. May throw std::bad_alloc.
std::string ToDigitalLink(std::string_view elements, std::string_view domain, std::string &uri);

// The element string of a Digital Link URI, "(01)09506000134352(10)ABC123
// (17)261231" (in square brackets when a value holds a parenthesis): the
// key and its qualifiers in their order, a GTIN of 8, 12 or 13 digits
// padded to 14, the query's identifiers after them (other parameters are
// the resolver's and left out), each checked as in an element string. The
// refusal, or empty. May throw std::bad_alloc.
std::string FromDigitalLink(std::string_view uri, std::string &elements);

}  // namespace qmgs1
