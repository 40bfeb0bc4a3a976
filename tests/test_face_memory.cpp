// The faces fontconfig chose in earlier processes: a later process takes a
// face it remembers without reading fontconfig's configuration, draws the
// same pixels as fontconfig's own choice, and asks fontconfig again when
// anything the choice depended on has changed. Each drawing runs in a fresh
// process of its own, forked from the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fault_injection.h"
#include "support/gdi_bitmap.h"
#include "support/picture_files.h"

namespace {

namespace fs = std::filesystem;

using Environment = std::vector<std::pair<std::string, std::string>>;

// What a fresh process drew for a font, the name GDI gives its face, and
// how many times it read fontconfig's configuration.
struct Drawn {
    bool ran = false;
    long configurations = -1;
    std::string face;
    std::vector<bool> pixels;
    int ink = 0;
};

// Forks a process that sets the environment, draws "Hg 0189" in the face
// and hands what it drew back through a pipe.
Drawn DrawInFreshProcess(const Environment &environment, const char *faceName) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        qmplatform::ForgetFaces();
        for (const auto &[name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        const long before = qmplatform::FontconfigConfigurations();
        qmtest::MemoryBitmap bm(200, 60);
        LOGFONTA lf{};
        lf.lfHeight = -32;
        lf.lfWeight = FW_NORMAL;
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(bm.dc(), font);
        TextOutA(bm.dc(), 4, 4, "Hg 0189", 7);
        char name[LF_FACESIZE] = {};
        GetTextFaceA(bm.dc(), LF_FACESIZE, name);
        SelectObject(bm.dc(), old);
        DeleteObject(font);
        std::string out =
            std::to_string(qmplatform::FontconfigConfigurations() - before) + "\n" + name + "\n";
        for (const bool black : bm.Black()) out += black ? '1' : '0';
        const bool written =
            write(pipeEnds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        in.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    Drawn drawn;
    const size_t first = in.find('\n'), second = in.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos) return {};
    drawn.ran = true;
    drawn.configurations = std::atol(in.substr(0, first).c_str());
    drawn.face = in.substr(first + 1, second - first - 1);
    for (size_t i = second + 1; i < in.size(); ++i) {
        drawn.pixels.push_back(in[i] == '1');
        drawn.ink += in[i] == '1' ? 1 : 0;
    }
    return drawn;
}

void WriteText(const std::string &path, const std::string &text) {
    qmtest::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Moves a file's modification time on, as an edit a second later would:
// a memory is checked against the times the file system keeps.
void Touch(const std::string &path) {
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 2, st.st_mtim.tv_nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A configuration of the test's own: three Liberation faces copied into a
// folder of its own, Courier New mapped onto the face given.
struct Fonts {
    qmtest::TempDir dir;
    std::string memory = dir.File("memory");
    std::string config = dir.File("fonts.conf");
    std::string fonts = dir.File("fonts");

    Fonts() {
        fs::create_directory(fonts);
        for (const char *file : {"LiberationMono-Regular.ttf", "LiberationSerif-Regular.ttf",
                                 "LiberationSans-Regular.ttf"})
            fs::copy_file(std::string(QUILLMARK_TEST_FONT_DIR) + "/" + file, fonts + "/" + file);
        Configure("Liberation Mono");
    }
    void Configure(const std::string &courier) const {
        WriteText(config, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts +
                              "</dir><cachedir>" + dir.File("fc-cache") +
                              "</cachedir><alias binding=\"same\"><family>Courier "
                              "New</family><accept><family>" +
                              courier +
                              "</family></accept></alias><alias><family>sans-serif</"
                              "family><prefer><family>Liberation "
                              "Sans</family></prefer></alias></fontconfig>\n");
    }
    // The user's configuration places in a folder not made yet.
    Environment Remembering() const {
        return {{"FONTCONFIG_FILE", config},
                {"QUILLMARK_FACE_CACHE", memory},
                {"XDG_CONFIG_HOME", dir.File("config")}};
    }
};

// Every kind of face: an alias fontconfig binds (named as asked), a face by
// its own name, a bitmap face's strike, and a name no face has (the
// fallback face, named by its own family). A second process draws the
// first one's pixels without reading fontconfig's configuration, and
// fontconfig's own choice in a third is the same.
TEST(FaceMemory, ALaterProcessTakesTheFaceWithoutFontconfig) {
    const char *faces[] = {"Courier New", "courier new", "OCR B", "Terminus", "No Such Face"};
    const std::string config = std::string(std::getenv("FONTCONFIG_FILE"));
    for (const char *face : faces) {
        SCOPED_TRACE(face);
        qmtest::TempDir memory;
        const Environment remembering = {{"QUILLMARK_FACE_CACHE", memory.path()}};
        const Drawn first = DrawInFreshProcess(remembering, face);
        ASSERT_TRUE(first.ran);
        EXPECT_EQ(first.configurations, 1);
        EXPECT_GT(first.ink, 0);
        EXPECT_EQ(memory.Entries().size(), 1u) << "one memory for the font";
        const Drawn second = DrawInFreshProcess(remembering, face);
        ASSERT_TRUE(second.ran);
        EXPECT_EQ(second.configurations, 0) << "fontconfig was read again";
        EXPECT_EQ(second.face, first.face);
        EXPECT_EQ(second.pixels, first.pixels);
        const Drawn asked = DrawInFreshProcess({{"QUILLMARK_FACE_CACHE", ""}}, face);
        ASSERT_TRUE(asked.ran);
        EXPECT_EQ(asked.configurations, 1);
        EXPECT_EQ(asked.face, first.face);
        EXPECT_EQ(asked.pixels, first.pixels);
    }
    EXPECT_EQ(std::string(std::getenv("FONTCONFIG_FILE")), config);
}

// Whatever the choice depended on, changed after it was remembered: the
// next process asks fontconfig again and draws what fontconfig now gives,
// as a process without the memory does.
TEST(FaceMemory, AnythingTheChoiceReadChangedAsksFontconfigAgain) {
    struct Row {
        const char *change;
        std::function<void(const Fonts &, Environment &)> apply;
        bool otherFace;  // the face drawn is no longer the remembered one
    };
    const Row rows[] = {
        {"the configuration edited",
         [](const Fonts &f, Environment &) {
             f.Configure("Liberation Serif");
             Touch(f.config);
         },
         true},
        {"another configuration",
         [](const Fonts &f, Environment &env) {
             const std::string other = f.dir.File("other.conf");
             WriteText(other, "<?xml version=\"1.0\"?>\n<fontconfig/>\n");
             env[0].second = other;
         },
         true},
        {"the face's file gone",
         [](const Fonts &f, Environment &) { fs::remove(f.fonts + "/LiberationMono-Regular.ttf"); },
         true},
        {"a font added to the folder",
         [](const Fonts &f, Environment &) {
             fs::copy_file(std::string(QUILLMARK_TEST_FONT_DIR) + "/LiberationSans-Bold.ttf",
                           f.fonts + "/LiberationSans-Bold.ttf");
             Touch(f.fonts);
         },
         false},
        {"another language",
         [](const Fonts &, Environment &env) { env.emplace_back("LANG", "de_DE.UTF-8"); }, false},
        {"a user's configuration made",
         [](const Fonts &f, Environment &) {
             fs::create_directories(f.dir.File("config") + "/fontconfig");
             WriteText(f.dir.File("config") + "/fontconfig/fonts.conf",
                       "<?xml version=\"1.0\"?>\n<fontconfig/>\n");
         },
         false},
        {"the memory damaged",
         [](const Fonts &f, Environment &) {
             for (const auto &entry : fs::directory_iterator(f.memory))
                 fs::resize_file(entry.path(), fs::file_size(entry.path()) / 2);
         },
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.change);
        const Fonts fonts;
        Environment remembering = fonts.Remembering();
        const Drawn before = DrawInFreshProcess(remembering, "Courier New");
        ASSERT_TRUE(before.ran);
        ASSERT_GT(before.ink, 0);
        ASSERT_EQ(DrawInFreshProcess(remembering, "Courier New").configurations, 0);
        row.apply(fonts, remembering);
        const Drawn after = DrawInFreshProcess(remembering, "Courier New");
        ASSERT_TRUE(after.ran);
        // Once, or once a lookup when no face is found at all (none is kept).
        const bool noFace = after.ink == 0;
        if (noFace)
            EXPECT_GE(after.configurations, 1) << "the remembered face was taken";
        else
            EXPECT_EQ(after.configurations, 1) << "the remembered face was taken";
        Environment forgetting = remembering;
        forgetting[1].second = "";
        const Drawn asked = DrawInFreshProcess(forgetting, "Courier New");
        ASSERT_TRUE(asked.ran);
        EXPECT_EQ(after.face, asked.face);
        EXPECT_EQ(after.pixels, asked.pixels);
        EXPECT_EQ(after.pixels != before.pixels, row.otherFace);
        // And what is remembered now is the new choice.
        const Drawn again = DrawInFreshProcess(remembering, "Courier New");
        if (noFace)
            EXPECT_GE(again.configurations, 1);
        else
            EXPECT_EQ(again.configurations, 0);
        EXPECT_EQ(again.pixels, asked.pixels);
    }
}

}  // namespace
