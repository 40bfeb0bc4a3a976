// The symbol of a parameter block as its record and the pictures take it:
// planned once, and resolved at any height into the bars and texts of an
// upright symbol at one unit per module, as BarToBarDC would draw it on a
// rectangle of the symbol's width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/plan.h"
#include "quillmark.h"

struct BarSymbolPlan {
    BarPlan plan;
    bool elements = false;  // a GS1 element string, planned as the data it stands for
    std::string line;       // then its line, the symbol's one text
};

// False when the block has no symbol: unusable, an orientation of none of
// the four, an empty text, an element string GS1 refuses, or a text no
// allowed row takes. Fills the plan's quiet zones. May throw
// std::bad_alloc.
// gs1Strict: an element string lacking a requisite is refused too.
bool BarPlanBlock(const BarParams &params, BarSymbolPlan &symbol, bool gs1Strict = false);

struct BarResolvedText {
    int32_t along, across;
    uint32_t align;
    BarPart part;
    std::string text;
};

struct BarResolvedSymbol {
    std::vector<BarSymbolBar> bars;  // corners ordered
    std::vector<BarResolvedText> texts;
    int32_t textHeight = 0;  // as the plan was resolved at
};

// The symbol across height units with texts textHeight high (taken as a
// surface's answer is: its magnitude, bounded); false when it would not be
// drawn whole, or not at all. May throw std::bad_alloc.
bool BarResolveSymbol(const BarSymbolPlan &symbol, int height, int textHeight,
                      BarResolvedSymbol &out);
