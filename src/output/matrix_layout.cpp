// A two-dimensional symbol laid out as a picture: each row's dark runs a
// rectangle of whole modules, a run repeated in the rows below it one
// rectangle, the quiet zone around, the line of text beyond it, turned.
#include "output/matrix_layout.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace qmoutput {

int LayOutMatrix(const BarModuleMatrix &matrix, int quiet, const Frame &frame,
                 const std::string &line, int textPos, Picture &picture) {
    const int64_t before = frame.quietLeft == BAR_QUIET_STANDARD ? quiet : frame.quietLeft;
    const int64_t after = frame.quietRight == BAR_QUIET_STANDARD ? quiet : frame.quietRight;
    const int64_t alongModules = before + matrix.columns + after;
    const int64_t acrossModules = before + matrix.rows + after;
    if (matrix.rows < 1 || matrix.columns < 1) return BAR_ERR_DRAW;

    int64_t module = frame.module;
    // The text's em: as asked, or a sixth of an inch's half and at least
    // two modules, with a module's gap towards the symbol.
    const auto emAt = [&](int64_t m) {
        return frame.textGiven ? int64_t{frame.textHeight}
                               : std::max<int64_t>(2 * m, frame.resolution / 12);
    };
    int64_t along = 0, across = 0;
    if (module > 0) {
        along = module * alongModules;
        across = module * acrossModules;
        if (!line.empty()) across += emAt(module) + module;
    } else {
        // A size given: the largest whole module that fits it with the text.
        along = frame.along;
        across = frame.across;
        module = std::min(along / alongModules, across / acrossModules);
        while (module > 0 && !line.empty() &&
               module * acrossModules + emAt(module) + module > across)
            --module;
        if (module < 1) return BAR_ERR_DRAW;
    }
    if (along > frame.Largest() || across > frame.Largest()) return BAR_ERR_OPTIONS;
    if (!frame.vector && along * across > kMostPixels) return BAR_ERR_OPTIONS;
    const int64_t em = line.empty() ? 0 : emAt(module);
    const int64_t band = line.empty() ? 0 : em + module;

    // Along, the symbol aligned in what the picture has beyond it; across,
    // at the top, or below the text above it.
    const int64_t slack = along - module * alongModules;
    int64_t offset = 0;
    if (frame.align == BAR_ALIGN_CENTER) offset = slack / 2;
    if (frame.align == BAR_ALIGN_RIGHT) offset = slack;
    const bool textAbove = textPos == BAR_TEXT_ABOVE;
    const int64_t left = offset + before * module;
    const int64_t top = (textAbove ? band : 0) + before * module;

    const bool turned = frame.orientation == 900 || frame.orientation == 2700;
    picture.width = static_cast<int>(turned ? across : along);
    picture.height = static_cast<int>(turned ? along : across);
    picture.orientation = frame.orientation;
    picture.textHeight = static_cast<int>(std::max<int64_t>(em, 1));
    picture.resolution = frame.resolution;
    picture.exact = frame.exact;
    picture.bars.clear();
    picture.texts.clear();
    const Turn turn{frame.orientation, static_cast<int>(along), static_cast<int>(across)};
    const auto add = [&](int64_t u0, int64_t v0, int64_t u1, int64_t v1) {
        int x0, y0, x1, y1;
        turn.Map(static_cast<int>(u0), static_cast<int>(v0), x0, y0);
        turn.Map(static_cast<int>(u1), static_cast<int>(v1), x1, y1);
        picture.bars.push_back(
            {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    };

    // Runs open from an earlier row, by their columns, with the row they
    // began in: each ends as one rectangle in the first row without it.
    std::map<std::pair<int, int>, int> open, next;
    const auto close = [&](const std::pair<int, int> &run, int firstRow, int endRow) {
        add(left + run.first * module, top + firstRow * module, left + run.second * module,
            top + endRow * module);
    };
    for (int r = 0; r <= matrix.rows; ++r) {
        next.clear();
        if (r < matrix.rows) {
            const uint8_t *row = matrix.modules.data() + size_t(r) * size_t(matrix.columns);
            for (int c = 0; c < matrix.columns;) {
                if (row[c] == 0) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < matrix.columns && row[end] != 0) ++end;
                const auto found = open.find({c, end});
                next[{c, end}] = found != open.end() ? found->second : r;
                if (found != open.end()) open.erase(found);
                c = end;
            }
        }
        for (const auto &[run, firstRow] : open) close(run, firstRow, r);
        std::swap(open, next);
    }

    if (!line.empty()) {
        const int64_t centre = left + matrix.columns * module / 2;
        const int64_t v = textAbove ? 0 : top + (matrix.rows + after) * module + module;
        int x, y;
        turn.Map(static_cast<int>(centre), static_cast<int>(v), x, y);
        picture.texts.push_back({x, y, true, line, false});
    }
    return BAR_OK;
}

}  // namespace qmoutput
