// Reads the texts of our SVG and EPS pictures back into absolute outlines.
#include "support/drawn_texts.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace qmtest {

namespace {

// An attribute's value in the tag starting at `at`, or empty.
std::string Attribute(const std::string &text, size_t at, const std::string &name) {
    const size_t end = text.find('>', at);
    const size_t found = text.find(" " + name + "=\"", at);
    if (found == std::string::npos || found > end) return {};
    const size_t from = found + name.size() + 3;
    return text.substr(from, text.find('"', from) - from);
}

// An SVG path's data as absolute steps: every command SVG 1.1 has for
// lines and cubics, absolute or relative, with their implicit repeats.
bool ParsePath(const std::string &d, DrawnText &out, std::string &error) {
    double x = 0, y = 0, startX = 0, startY = 0;
    char command = '\0';
    size_t at = 0;
    const auto number = [&](double &value) {
        while (at < d.size() && (d[at] == ' ' || d[at] == ',' || d[at] == '\n')) ++at;
        if (at >= d.size() ||
            !(std::isdigit(static_cast<unsigned char>(d[at])) || d[at] == '-' || d[at] == '.'))
            return false;
        char *end = nullptr;
        value = std::strtod(d.c_str() + at, &end);
        at = static_cast<size_t>(end - d.c_str());
        return true;
    };
    const auto point = [&](bool relative) {
        double px = 0, py = 0;
        if (!number(px) || !number(py)) return false;
        out.points.push_back(relative ? x + px : px);
        out.points.push_back(relative ? y + py : py);
        return true;
    };
    while (true) {
        while (at < d.size() && (d[at] == ' ' || d[at] == ',' || d[at] == '\n')) ++at;
        if (at >= d.size()) return true;
        if (std::isalpha(static_cast<unsigned char>(d[at]))) {
            command = d[at++];
        } else if (command == 'M' || command == 'm') {
            command = command == 'M' ? 'L' : 'l';  // pairs after a move are lines
        } else if (command == '\0' || command == 'Z' || command == 'z') {
            error = "a number without its command in " + d.substr(0, 40);
            return false;
        }
        const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
        bool ok = true;
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M':
                ok = point(relative);
                out.steps += 'M';
                if (ok) {
                    x = startX = out.points[out.points.size() - 2];
                    y = startY = out.points.back();
                }
                break;
            case 'L':
                ok = point(relative);
                out.steps += 'L';
                if (ok) x = out.points[out.points.size() - 2], y = out.points.back();
                break;
            case 'H':
            case 'V': {
                double v = 0;
                ok = number(v);
                if (ok) {
                    if (std::toupper(static_cast<unsigned char>(command)) == 'H')
                        x = relative ? x + v : v;
                    else
                        y = relative ? y + v : v;
                    out.steps += 'L';
                    out.points.push_back(x);
                    out.points.push_back(y);
                }
                break;
            }
            case 'C': {
                // All three points from where the curve starts.
                for (int i = 0; i < 3 && ok; ++i) ok = point(relative);
                out.steps += 'C';
                if (ok) x = out.points[out.points.size() - 2], y = out.points.back();
                break;
            }
            case 'Z':
                out.steps += 'Z';
                x = startX, y = startY;
                break;
            default: error = std::string("command ") + command; return false;
        }
        if (!ok) {
            error = "short numbers in " + d.substr(0, 40);
            return false;
        }
    }
}

void Move(const DrawnText &from, double dx, double dy, DrawnText &to) {
    to.starts.push_back(to.points.size());
    to.steps += from.steps;
    for (size_t i = 0; i < from.points.size(); i += 2) {
        to.points.push_back(from.points[i] + dx);
        to.points.push_back(from.points[i + 1] + dy);
    }
}

}  // namespace

DrawnTexts SvgTexts(const std::string &svg) {
    DrawnTexts drawn;
    const auto fail = [&](const std::string &why) {
        drawn.valid = false;
        drawn.error = why;
        return drawn;
    };
    if (svg.find("</svg>") == std::string::npos) return fail("no end");
    size_t at = svg.find("<g fill=");
    if (at == std::string::npos) {
        drawn.valid = true;
        return drawn;
    }
    at = svg.find('>', at) + 1;
    std::map<std::string, DrawnText> byId;
    DrawnText *text = nullptr;
    bool grouped = false;
    while (true) {
        at = svg.find('<', at);
        if (at == std::string::npos) return fail("the texts' group is not closed");
        if (svg.compare(at, 4, "</g>") == 0) {
            if (!grouped) break;
            grouped = false;
            text = nullptr;
            at += 4;
            continue;
        }
        if (svg.compare(at, 7, "<title>") == 0) {
            const size_t end = svg.find("</title>", at);
            if (text == nullptr || end == std::string::npos) return fail("a title out of place");
            text->name = svg.substr(at + 7, end - at - 7);
            at = end + 8;
            continue;
        }
        if (svg.compare(at, 3, "<g>") == 0) {
            drawn.texts.emplace_back();
            text = &drawn.texts.back();
            grouped = true;
            at += 3;
            continue;
        }
        const bool path = svg.compare(at, 6, "<path ") == 0;
        const bool use = svg.compare(at, 5, "<use ") == 0;
        if (!path && !use) {
            if (svg.compare(at, 2, "</") == 0) {
                at = svg.find('>', at) + 1;
                continue;
            }
            return fail("an element " + svg.substr(at, 12) + " among the texts");
        }
        if (!grouped) {
            drawn.texts.emplace_back();
            text = &drawn.texts.back();
        }
        ++text->glyphs;
        DrawnText glyph;
        if (path) {
            std::string error;
            if (!ParsePath(Attribute(svg, at, "d"), glyph, error)) return fail(error);
            ++drawn.outlines;
            const std::string id = Attribute(svg, at, "id");
            if (!id.empty()) {
                drawn.ids.push_back(id);
                if (byId.count(id) != 0) return fail("the id " + id + " twice");
                byId[id] = glyph;
            }
            Move(glyph, 0, 0, *text);
        } else {
            const std::string href = Attribute(svg, at, "xlink:href");
            const auto found = byId.find(href.empty() ? "" : href.substr(1));
            if (href.size() < 2 || href[0] != '#' || found == byId.end())
                return fail("a use of " + href + ", which no path before it is");
            const std::string x = Attribute(svg, at, "x"), y = Attribute(svg, at, "y");
            Move(found->second, x.empty() ? 0 : std::strtod(x.c_str(), nullptr),
                 y.empty() ? 0 : std::strtod(y.c_str(), nullptr), *text);
        }
        at = svg.find('>', at) + 1;
    }
    drawn.valid = true;
    return drawn;
}

DrawnTexts EpsTexts(const std::string &eps) {
    DrawnTexts drawn;
    const auto fail = [&](const std::string &why) {
        drawn.valid = false;
        drawn.error = why;
        return drawn;
    };
    // The procedures: each line's numbers in pairs with p, then its operator.
    std::map<std::string, DrawnText> procedures;
    for (size_t at = eps.find("\n/g"); at != std::string::npos; at = eps.find("\n/g", at + 1)) {
        const size_t open = eps.find(" {/Y exch def /X exch def\n", at);
        const size_t close = eps.find("} bind def\n", at);
        if (open == std::string::npos || close == std::string::npos || close < open)
            return fail("a procedure not closed");
        DrawnText &glyph = procedures[eps.substr(at + 2, open - at - 2)];
        ++drawn.outlines;
        size_t line = open + 26;
        while (line < close) {
            const size_t end = eps.find('\n', line);
            const std::string text = eps.substr(line, end - line);
            line = end + 1;
            if (text == "closepath") {
                glyph.steps += 'Z';
                continue;
            }
            std::vector<double> numbers;
            const char *c = text.c_str();
            size_t pairs = 0;
            while (true) {
                char *next = nullptr;
                const double a = std::strtod(c, &next);
                if (next == c) break;
                const double b = std::strtod(next, &next);
                if (std::string(next, 3) != " p ") return fail("a point without p: " + text);
                numbers.push_back(a);
                numbers.push_back(b);
                ++pairs;
                c = next + 3;
            }
            const std::string op = c;
            if (!((op == "moveto" && pairs == 1) || (op == "lineto" && pairs == 1) ||
                  (op == "curveto" && pairs == 3)))
                return fail("a step " + text);
            glyph.steps += op == "moveto" ? 'M' : op == "lineto" ? 'L' : 'C';
            glyph.points.insert(glyph.points.end(), numbers.begin(), numbers.end());
        }
    }
    for (size_t at = eps.find("\n% ("); at != std::string::npos; at = eps.find("\n% (", at + 1)) {
        DrawnText text;
        const size_t name = eps.find('\n', at + 1);
        text.name = eps.substr(at + 3, name - at - 3);
        if (eps.compare(name, 9, "\nnewpath\n") != 0) return fail("no newpath after " + text.name);
        size_t line = name + 9;
        while (true) {
            const size_t end = eps.find('\n', line);
            if (end == std::string::npos) return fail("no fill after " + text.name);
            const std::string call = eps.substr(line, end - line);
            line = end + 1;
            if (call == "fill") break;
            char *next = nullptr;
            const double x = std::strtod(call.c_str(), &next);
            const double y = std::strtod(next, &next);
            const std::string procedure = *next == ' ' ? std::string(next + 1) : "";
            const auto found = procedures.find(procedure);
            if (found == procedures.end()) return fail("a call " + call);
            ++text.glyphs;
            Move(found->second, x, y, text);
        }
        drawn.texts.push_back(std::move(text));
    }
    drawn.valid = true;
    return drawn;
}

}  // namespace qmtest
