// The engine's limits: the working copy of the text, and the bounds within
// which its 32-bit device arithmetic cannot overflow. Anything beyond them
// is refused before drawing.
#pragma once

#include <cstdint>

// The most characters of a caller's text that are drawn; a longer one is
// refused rather than encoded cut.
inline constexpr int BAR_MAX_TEXT = 254;

// The same for the two-dimensional rows, which read the caller's text
// itself rather than a working copy: QR Code's most digits (40-L).
inline constexpr int BAR_MAX_MATRIX_TEXT = 7089;

// Size of the working copy the check and draw operations work on: room
// for the longest text and the characters add-check operations append
// (the full-ASCII rows store a text of 127 characters expanded to 254, with
// their check characters).
inline constexpr int BAR_WORK_SIZE = 284;

// Rectangle corners lie within +-2^28 device units, so every extent is
// below 2^29 and origin plus extent plus a few reserves stays below 2^31.
// That is why the primitives map points with plain 32-bit sums: the origin,
// moved by the alignment, lies within the rectangle; a position along lies
// within the symbol, so times the module it is at most the length (2^29);
// a position across lies within the height (2^29) widened by the reserves,
// at most three text heights (3 * 2^28) together. Each device coordinate
// is the origin plus one of the two, so below 2^28 + 2^29 + 3 * 2^28 < 2^31.
inline constexpr int64_t kBarMaxCoordinate = int64_t{1} << 28;

// A text height larger than this can never leave room for bars anyway.
inline constexpr int32_t kBarMaxTextHeight = int32_t{1} << 28;

// How far into the height any row's text reserves and insets can reach,
// for a text height h: the generic line takes h; the ISBN line 3h/2 at the
// top with the digits' inset h below (the guards half of it); the postal
// lines h more and want room for h + 3 beside the generic line; a
// composite's add-on line takes h more, but the main symbol's bars are
// drawn before it, and it refuses a height that leaves the add-on's bars
// less than h/2 (or 2) in common with the main symbol's data bars: below
// 4h + 2 at most (an ISBN's line, its digits and the add-on's on the other
// side). No row takes more than 3h + 5, and every row draws all its bars
// and refuses nothing once its text is accepted, its width is not 0 and
// the height is above 4h + 2. The renderer tries a plan without a surface
// only at or below this bound, which leaves a margin over that.
inline constexpr int32_t BarRehearsalBound(int32_t textHeight) { return 4 * textHeight + 16; }

// No symbol has more than about 2^13 elements (254 characters, each
// expanded to at most two, of at most about sixteen elements), so with
// element widths up to 2^16 modules every width in modules fits 2^29.
inline constexpr int32_t kBarMaxElementWidth = int32_t{1} << 16;
