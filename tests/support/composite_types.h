// The type masks of the composite symbols: a main symbol with a two- or
// five-digit add-on behind it.
#pragma once

#include "quillmark.h"

namespace qmtest::composite {

constexpr DWORD kEan13Ean5 = BAR_EAN13 | BAR_EAN5;
constexpr DWORD kEan13Ean2 = BAR_EAN13 | BAR_EAN2;
constexpr DWORD kUpcAEan5 = BAR_UPCA | BAR_EAN5;
constexpr DWORD kUpcAEan2 = BAR_UPCA | BAR_EAN2;
constexpr DWORD kEan8Ean5 = BAR_EAN8 | BAR_EAN5;
constexpr DWORD kEan8Ean2 = BAR_EAN8 | BAR_EAN2;
constexpr DWORD kUpcEEan5 = BAR_UPCE | BAR_EAN5;
constexpr DWORD kUpcEEan2 = BAR_UPCE | BAR_EAN2;
constexpr DWORD kIsbnEan5 = BAR_ISBN | BAR_EAN5;

}  // namespace qmtest::composite
