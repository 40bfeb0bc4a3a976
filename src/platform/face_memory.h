// What fontconfig chose for a font in an earlier process, kept on disk with
// everything the choice depended on, so that a later process finds the face
// without reading fontconfig's configuration.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace qmplatform {

// A face fontconfig chose: its file, the face's index in it, and the name
// GDI gives it (NameOf in font_lookup.cpp).
struct ChosenFace {
    std::string file;
    int index = 0;
    std::string name;
};

// The face chosen for the font before, when nothing it depended on has
// changed since: the environment fontconfig reads, each of its
// configuration files and font folders, the user's configuration places
// and the face's file. False when there is none to trust; fontconfig is
// then asked. The memory lives in QUILLMARK_FACE_CACHE when that is set
// (empty: kept nowhere), else in $XDG_CACHE_HOME/quillmark or
// ~/.cache/quillmark.
bool RecallFace(const LOGFONTA &font, ChosenFace *chosen);

// Keeps the choice with the paths it depended on (configuration files and
// folders, font folders; the face's file is added). A memory that cannot
// be written is left unwritten: it only saves time.
void KeepFace(const LOGFONTA &font, const ChosenFace &chosen, std::vector<std::string> paths);

}  // namespace qmplatform
