// GS1's linters: the content rules of one component of an application
// identifier's data, each refusal an English clause naming the rule.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "symbologies/gs1_table.h"

namespace qmgs1 {

// Why the component's data breaks the linter, or empty. The data is
// already of the component's length and character set; at is its place
// in the field, counted from 0, for the positions the clause names.
std::string Lint(Linter linter, std::string_view data, size_t at);

// A sentence of its parts, put together in one call (the WebAssembly build
// keeps one copy of it rather than an expression a sentence).
std::string Cat(std::initializer_list<std::string_view> parts);

// The GS1 modulo-10 check digit of all digits but the last: weights 3 and
// 1 alternate from the right.
char CheckDigitOf(std::string_view digits);

// The ISO lists of gs1_iso_codes.cpp.
bool IsIso3166Numeric(int code);
bool IsIso3166Alpha2(std::string_view code);
bool IsIso4217Numeric(int code);

}  // namespace qmgs1
