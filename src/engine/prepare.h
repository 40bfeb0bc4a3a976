// The steps of a drawing that come before any surface: the working copy
// of the text for the row the export found and the plan of its symbol; and
// the renderer of a plan onto a host's surface. Every export that draws,
// measures or records a symbol shares them, so that a measured width is the
// width that would be drawn.
#pragma once

#include <vector>

#include "engine/context.h"
#include "engine/plan.h"
#include "engine/symbology.h"

// Fills the context fields that a row's planning reads (type, element
// widths, orientation, check flag, text positions) and the working copy (at
// least BAR_WORK_SIZE bytes) with the text and, when asked for, its check
// characters. row: the one the export found for the block, or null. False
// when the parameters are unusable or there is no row.
bool BarPrepareSymbol(BarContext *ctx, const BarParams *params, const BarSymbology *row,
                      char *work);

// The plan of the row's symbol of the text; its length, 0 when the row
// cannot plan it (then nothing may be drawn). ctx, as BarPrepareSymbol
// filled it, is the planning's working state: the row leaves it as it
// planned.
int BarPlanSymbol(BarContext *ctx, const BarSymbology &row, const char *text, const char *work,
                  BarPlan *plan);

// Both steps for a parameter block and its row: the plan's length, 0 when
// refused.
int BarPlanParams(const BarParams *params, const BarSymbology *row, BarPlan *plan);

// Whether the plan would be drawn whole at the geometry: room for its text
// line, and at heights near what text takes, every requirement met, a bar
// at least and none left out. values: the plan's expressions there, for
// BarRenderPlan.
bool BarPlanWouldDraw(const BarPlan &plan, const BarPlanGeometry &geometry,
                      std::vector<int32_t> &values);

// BarToBarDC's drawing of a plan: placed on the rectangle at its whole
// module size, aligned, turned, resolved at the rectangle's height and the
// surface's text height, and drawn only when it would be drawn whole. 1
// when drawn. room: where the plan's values are worked out, or null for a
// vector of the call's own.
int BarRenderPlanOnto(const BarPlan *plan, BarDC *dc, const RECT *rect, int32_t orientation,
                      int32_t align, bool fillBackground, std::vector<int32_t> *room = nullptr);

// BarToBarDC's whole drawing, the exception of a host's drawing operation
// or of a plan without memory (std::bad_alloc) let through for a caller
// that reports them as what they are.
int BarDrawParams(BarDC *dc, const RECT *rect, const BarParams *params, const BarSymbology *row);
