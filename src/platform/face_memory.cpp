// The faces fontconfig chose in earlier processes: one small file per font, checked before it is
// trusted.
#include "face_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern "C" char *program_invocation_short_name;

namespace qmplatform {

namespace {

constexpr std::string_view kHeader = "quillmark face 1\n";
// No memory is larger; one that is, is not ours.
constexpr size_t kLargestMemory = size_t{1} << 20;

// The environment fontconfig's choice depends on: its own variables, the
// places it finds a user's configuration and fonts in, the languages it
// prefers from the locale, and the program's name, which a configuration
// may test.
constexpr const char *kEnvironment[] = {
    "FONTCONFIG_FILE",
    "FONTCONFIG_PATH",
    "FONTCONFIG_SYSROOT",
    "HOME",
    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",
    "FC_LANG",
    "LC_ALL",
    "LC_CTYPE",
    "LANG",
};

void PutField(std::string &out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
    out += '\n';
}

// Reads a field PutField wrote; false at the end or on a damaged memory.
bool GetField(std::string_view &in, std::string *field) {
    const size_t colon = in.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 9) return false;
    size_t size = 0;
    for (size_t i = 0; i < colon; ++i) {
        if (in[i] < '0' || in[i] > '9') return false;
        size = size * 10 + static_cast<size_t>(in[i] - '0');
    }
    if (in.size() < colon + 1 + size + 1 || in[colon + 1 + size] != '\n') return false;
    field->assign(in.substr(colon + 1, size));
    in.remove_prefix(colon + 1 + size + 1);
    return true;
}

// The font as fontconfig is asked for it: the face name as written (the
// name GDI reports may be the caller's spelling), the weight and the slant.
std::string FontKey(const LOGFONTA &font) {
    std::string key(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    key += '|';
    key += std::to_string(font.lfWeight > 0 ? font.lfWeight : FW_NORMAL);
    key += font.lfItalic ? "|i" : "|r";
    return key;
}

std::string EnvironmentStamp() {
    std::string stamp;
    for (const char *name : kEnvironment) {
        const char *value = std::getenv(name);
        stamp += name;
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on
        // what operator+ inlines here.
        if (value != nullptr) {
            stamp += '=';
            stamp += value;
        } else {
            stamp += '-';
        }
        stamp += '\0';
    }
    stamp += program_invocation_short_name != nullptr ? program_invocation_short_name : "";
    return stamp;
}

// A path's state as a folder or file changes when anything in it does:
// gone, or its device, inode, size, type and modification time.
std::string StateOf(const std::string &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "absent";
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
           std::to_string(st.st_size) + " " + std::to_string(st.st_mode) + " " +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
           std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
}

// Where the memories live; empty for nowhere.
std::string Folder() {
    if (const char *chosen = std::getenv("QUILLMARK_FACE_CACHE")) return chosen;
    if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/quillmark";
    if (const char *home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/quillmark";
    return {};
}

// The memory's file for the font in this environment: FNV-1a of both.
std::string MemoryFile(const std::string &folder, const std::string &key,
                       const std::string &stamp) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (const std::string *part : {&key, &stamp})
        for (const char c : *part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3u;
        }
    char name[32];
    std::snprintf(name, sizeof name, "/face-%016llx", static_cast<unsigned long long>(hash));
    return folder + name;
}

// The user's configuration places a default configuration includes if
// they are there: made later, they change the choice.
std::vector<std::string> UserPlaces() {
    std::vector<std::string> places;
    const char *home = std::getenv("HOME");
    const char *config = std::getenv("XDG_CONFIG_HOME");
    std::string configHome = config != nullptr && config[0] == '/' ? std::string(config)
                             : home != nullptr                     ? std::string(home) + "/.config"
                                                                   : std::string();
    if (!configHome.empty()) {
        places.push_back(configHome + "/fontconfig");
        places.push_back(configHome + "/fontconfig/fonts.conf");
        places.push_back(configHome + "/fontconfig/conf.d");
    }
    if (home != nullptr) {
        places.push_back(std::string(home) + "/.fonts.conf");
        places.push_back(std::string(home) + "/.fonts.conf.d");
    }
    return places;
}

bool ReadWhole(const std::string &path, std::string *bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || bytes->size() + static_cast<size_t>(n) > kLargestMemory) ok = false;
        if (n <= 0 || !ok) break;
        bytes->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

// Written beside its place and renamed into it, so that a reader sees a
// whole memory or none.
void WriteWhole(const std::string &path, const std::string &bytes) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        const size_t up = folder.rfind('/');
        if (up != std::string::npos && up > 0) ::mkdir(folder.substr(0, up).c_str(), 0700);
        ::mkdir(folder.c_str(), 0700);
    }
    const std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    if (done != bytes.size() || !closed || ::rename(temporary.c_str(), path.c_str()) != 0)
        ::unlink(temporary.c_str());
}

}  // namespace

bool RecallFace(const LOGFONTA &font, ChosenFace *chosen) {
    try {
        const std::string folder = Folder();
        if (folder.empty()) return false;
        const std::string key = FontKey(font), stamp = EnvironmentStamp();
        std::string bytes;
        if (!ReadWhole(MemoryFile(folder, key, stamp), &bytes)) return false;
        std::string_view in(bytes);
        if (in.substr(0, kHeader.size()) != kHeader) return false;
        in.remove_prefix(kHeader.size());
        std::string field, index, count;
        ChosenFace found;
        if (!GetField(in, &field) || field != key || !GetField(in, &field) || field != stamp ||
            !GetField(in, &found.file) || !GetField(in, &index) || !GetField(in, &found.name) ||
            !GetField(in, &count))
            return false;
        found.index = std::atoi(index.c_str());
        const long paths = std::atol(count.c_str());
        for (long i = 0; i < paths; ++i) {
            std::string path, state;
            if (!GetField(in, &path) || !GetField(in, &state) || StateOf(path) != state)
                return false;
        }
        if (!in.empty() || paths <= 0) return false;
        *chosen = std::move(found);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

void KeepFace(const LOGFONTA &font, const ChosenFace &chosen, std::vector<std::string> paths) {
    try {
        const std::string folder = Folder();
        if (folder.empty()) return;
        const std::string key = FontKey(font), stamp = EnvironmentStamp();
        for (std::string &place : UserPlaces()) paths.push_back(std::move(place));
        paths.push_back(chosen.file);
        std::string bytes(kHeader);
        PutField(bytes, key);
        PutField(bytes, stamp);
        PutField(bytes, chosen.file);
        PutField(bytes, std::to_string(chosen.index));
        PutField(bytes, chosen.name);
        PutField(bytes, std::to_string(paths.size()));
        for (const std::string &path : paths) {
            PutField(bytes, path);
            PutField(bytes, StateOf(path));
        }
        WriteWhole(MemoryFile(folder, key, stamp), bytes);
    } catch (const std::bad_alloc &) {
    }
}

}  // namespace qmplatform
