// Layouts written to break the reader: children nested thousands of levels deep, copies without
// end, sprite lists outside the pack or not sprite lists at all, buttons leading to no scene.
// Each is a fault naming the file and the field; nothing crashes, hangs or reads outside the pack.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/ui/ui_fixture.h"
#include "platform/uikit/ui_layout.h"

using namespace Engine;
using namespace Engine::UI;
using Brannock::Testing::UiTest;

namespace {

namespace fs = std::filesystem;

// True as soon as one fault contains the fragment; it says nothing about how many faults there
// are, so tests check the count separately.
bool AnyFaultHas(const UiLayout& built, std::string_view fragment) {
    for (const std::string& f : built.faults) {
        if (f.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Joins the faults for a failure message, cutting each to 300 characters because some tests feed
// in enormous values.
std::string AllFaults(const UiLayout& built) {
    std::string out;
    for (const std::string& f : built.faults) out += f.substr(0, 300) + "\n";
    return out;
}

// A folder holding a layout's files, removed again when it goes.
class LayoutFolder {
public:
    // The process id keeps parallel test processes apart and the counter keeps folders within one
    // process apart. Layout files go into "ui", one level down, so that a path with ".." can leave
    // the layout's folder and still end up inside what the destructor removes.
    LayoutFolder() {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("brannock-layout-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_ / "ui");
    }
    ~LayoutFolder() {
        // Passing an error code selects the overload that reports failure without throwing, as a
        // destructor must not let an exception out.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // A copy would remove the same folder while the other object still relied on it.
    LayoutFolder(const LayoutFolder&) = delete;
    LayoutFolder& operator=(const LayoutFolder&) = delete;
    [[nodiscard]] fs::path ui() const { return dir_ / "ui"; }
    // Binary mode keeps line ends and zero bytes exactly as given. The stream is a temporary, so
    // the file is closed, and complete on disk, when the statement ends; an existing file is
    // replaced.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(ui() / file, std::ios::binary) << text; }

private:
    fs::path dir_;
};

}  // namespace

TEST_F(UiTest, ChildrenNestedPastTheLimitAreRefusedBeforeAnythingIsBuilt) {
    // Two levels per child (its object and the list holding it): 2000 children is 4000 levels.
    std::string layout = R"({"canvases": [{"name": "Deep", "children": [)";
    for (int i = 0; i < 2000; ++i) layout += R"({"name": "C", "children": [)";
    for (int i = 0; i < 2000; ++i) layout += "]}";
    // Closes the canvas's child list, the canvas, the list of canvases and the root, so the text
    // is well formed and depth is its one problem.
    layout += "]}]}";
    LogCapture log;
    const UiLayout built = BuildUiLayout(layout, "deep.json", ".");
    ASSERT_EQ(built.faults.size(), 1u) << AllFaults(built);
    // The path in the fault is shortened after a few steps; written out, it would run to thousands
    // of them.
    EXPECT_TRUE(built.faults[0].starts_with("deep.json: the layout: field \"canvases[0].children[0].children[0]..."))
        << built.faults[0];
    EXPECT_NE(built.faults[0].find("nested deeper than 128 levels"), std::string::npos) << built.faults[0];
    // Not even the outer canvas exists, so the depth is checked before building and not on the way
    // down.
    EXPECT_TRUE(built.canvases.empty());
}

TEST_F(UiTest, CommentsNeitherHideNestingNorAddToIt) {
    std::string deep;
    // Two levels per child make 40000 here, enough to exhaust the stack of a reader that recursed
    // without a limit.
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "C", "children": [)";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    // A quote in a comment is no string: what follows it is still counted.
    for (const char* comment : {"// a 5\" screen\n", "/* the \"popup */", "// \"\r"}) {
        SCOPED_TRACE(comment);
        LogCapture log;
        // The comment goes in front of the layout. Were its quote taken as the start of a string,
        // the brackets after it would pass as string contents and go uncounted. The third comment
        // ends in a bare carriage return, which has to end it, or the whole layout would belong to
        // the comment.
        const UiLayout built =
            BuildUiLayout(std::string(comment) + R"({"canvases": [{"name": "Deep", "children": [)" + deep + "]}]}", "deep.json", ".");
        ASSERT_EQ(built.faults.size(), 1u) << AllFaults(built);
        EXPECT_TRUE(built.faults[0].starts_with("deep.json: the layout: field \"canvases[0].children[0].children[0]..."))
            << built.faults[0];
        EXPECT_NE(built.faults[0].find("nested deeper than 128 levels"), std::string::npos) << built.faults[0];
    }
    // Brackets in comments open nothing.
    const std::string brackets = "// " + std::string(200, '[') + "\n/* " + std::string(200, '{') + " */";
    // Both runs are 200 brackets long, past the limit of 128, so counting either would refuse this
    // layout.
    const UiLayout built =
        BuildUiLayout(brackets + R"({"canvases": [{"name": "Plain", "children": [{"name": "Child"}]}]})", "plain.json", ".");
    EXPECT_TRUE(built.faults.empty()) << AllFaults(built);
    EXPECT_EQ(built.canvases.size(), 1u);
}

TEST_F(UiTest, CopiesOfCopiesStopAtTheElementLimit) {
    // Each "repeat" is allowed on its own; together they would ask for a million elements.
    const UiLayout built = BuildUiLayout(R"({"canvases": [{"name": "Many", "children": [
        {"name": "Row {n}", "repeat": 1000, "children": [{"name": "Cell {n}", "repeat": 1000}]}]}]})",
                                         "many.json", ".");
    // A row with its cells is 1 + 1000 elements, so 20 rows come to 20020 and pass the limit long
    // before the thousandth row.
    EXPECT_TRUE(AnyFaultHas(built, "the layout has more than 20000 elements")) << AllFaults(built);
    // The limit is reported once, not again for every copy left out.
    EXPECT_EQ(built.faults.size(), 1u) << AllFaults(built);
}

TEST_F(UiTest, SpriteListsOutsideTheLayoutsFolderAreNotRead) {
    LayoutFolder folder;
    folder.Write("inside.json", R"({"sprites": [{"name": "Inside"}]})");
    // "ui/.." is the folder's own root, so this lies beside "ui": outside the layout's reach, but
    // still cleaned up.
    fs::create_directories(folder.ui() / ".." / "elsewhere");
    std::ofstream(folder.ui() / ".." / "elsewhere" / "outside.json") << R"({"sprites": [{"name": "Outside"}]})";
    // The link's own path looks harmless; it is refused only if links are resolved before the
    // check.
    fs::create_symlink(folder.ui() / ".." / "elsewhere" / "outside.json", folder.ui() / "link.json");
    struct Case {
        const char* sprites;
        const char* fault;
    };
    const Case cases[] = {
        {"../../../../etc/passwd", "names \"../../../../etc/passwd\", which leads out of the folder of the file naming it; not read"},
        {"/etc/passwd", "names \"/etc/passwd\", which is an absolute path; paths in the pack are relative to the file naming them; not read"},
        {"../elsewhere/outside.json", "names \"../elsewhere/outside.json\", which leads out of the folder of the file naming it; not read"},
        {"link.json", "names \"link.json\", which leads out of the folder of the file naming it (through a link); not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprites);
        // The refused path comes first and a good one second, to show that refusing one list does
        // not stop the next from being read.
        const std::string layout = std::string(R"({"sprites": [")") + c.sprites + R"(", "inside.json"]})";
        const UiLayout built = BuildUiLayout(layout, "t.json", folder.ui());
        ASSERT_EQ(built.faults.size(), 1u) << AllFaults(built);
        EXPECT_EQ(built.faults[0], std::string("t.json: the layout: field \"sprites\" ") + c.fault);
        EXPECT_NE(sprites.Find("Inside"), kNoSprite);
        // The fault alone would not prove that the file went unread; the missing sprite does.
        EXPECT_EQ(sprites.Find("Outside"), kNoSprite);
    }
}

TEST_F(UiTest, ASpriteListThatIsNotOneIsAFaultOfTheLayout) {
    LayoutFolder folder;
    struct Case {
        const char* name;
        // A std::string and not a char pointer, because the binary case holds zero bytes: its
        // length of 16 is passed explicitly, where a pointer would end at the first zero.
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"empty", "", "empty (expected {\"sprites\": [...]}); no sprites loaded"},
        {"cut off", R"({"sprites": [{"name": "A", "wid)", "not valid JSON (expected {\"sprites\": [...]}); no sprites loaded"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not valid JSON (expected {\"sprites\": [...]}); no sprites loaded"},
        {"nested too deep", std::string(5000, '[') , "nested deeper than 128 levels"},
        {"a texture too big", R"({"sprites": [{"name": "A", "width": 1e30}]})", "field \"width\" has 1e+30, not a number from 0 to 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("sprites.json", c.text);
        LogCapture log;
        const UiLayout built = BuildUiLayout(R"({"sprites": "sprites.json"})", "t.json", folder.ui());
        ASSERT_EQ(built.faults.size(), 1u) << AllFaults(built);
        // The fault is headed by the sprite list's path, not by "t.json", so it leads to the file
        // that needs mending.
        EXPECT_TRUE(built.faults[0].starts_with((folder.ui() / "sprites.json").string() + ": ")) << built.faults[0];
        EXPECT_NE(built.faults[0].find(c.fault), std::string::npos) << built.faults[0];
    }
    // A link to itself, or a folder where the list belongs, is a fault too, not an exception.
    fs::remove(folder.ui() / "sprites.json");
    // The target is relative to the link's own folder, so the link names itself and the system
    // gives up resolving it.
    fs::create_symlink("sprites.json", folder.ui() / "sprites.json");
    UiLayout built;
    // Declared outside the macro so that the result can still be examined after it.
    EXPECT_NO_THROW(built = BuildUiLayout(R"({"sprites": "sprites.json"})", "t.json", folder.ui()));
    ASSERT_EQ(built.faults.size(), 1u) << AllFaults(built);
    EXPECT_NE(built.faults[0].find("Too many levels of symbolic links"), std::string::npos) << built.faults[0];
    // Removing a link takes away the link itself without following it, which frees the name for
    // the folder.
    fs::remove(folder.ui() / "sprites.json");
    fs::create_directory(folder.ui() / "sprites.json");
    built = BuildUiLayout(R"({"sprites": "sprites.json"})", "t.json", folder.ui());
    ASSERT_EQ(built.faults.size(), 1u) << AllFaults(built);
    EXPECT_NE(built.faults[0].find("is a directory, not a file"), std::string::npos) << built.faults[0];
}

TEST_F(UiTest, AButtonLeadingToASceneTheGameDoesNotHaveIsAFault) {
    // An empty builder will do, since the check is about the name being registered. The bad button
    // differs from it by one extra letter.
    world.RegisterScene("Lobby", [] {});
    const UiLayout built = BuildUiLayout(R"({"canvases": [{"name": "C", "children": [
        {"name": "Good", "type": "button", "onClick": {"transition": "Lobby"}},
        {"name": "Bad", "type": "button", "onClick": {"transition": "Lobbby"}}]}]})",
                                         "t.json", ".");
    // A single fault also means that the button leading to the registered scene passed.
    ASSERT_EQ(built.faults.size(), 1u) << AllFaults(built);
    EXPECT_EQ(built.faults[0],
              "t.json: element \"C/Bad\" onClick: field \"transition\" names \"Lobbby\", which is not a scene of the game; the button goes nowhere");
}

TEST_F(UiTest, FaultsQuoteAShortPieceOfAHugeValue) {
    const std::string huge(300000, 'x');
    const UiLayout built = BuildUiLayout(R"({"canvases": [{"name": "C", "children": [
        {"name": ")" + huge + R"(", "type": "text", "fontSize": ")" + huge + R"("}]}]})",
                                         "t.json", ".");
    ASSERT_EQ(built.faults.size(), 1u);
    // The name is as long as the font size, so both the element's path and the quoted value have
    // to be shortened to stay under 500.
    EXPECT_LT(built.faults[0].size(), 500u);
    EXPECT_NE(built.faults[0].find("field \"fontSize\" has \"xxx"), std::string::npos) << built.faults[0].substr(0, 500);
    // The size counts the value as quoted in JSON: 300000 letters and two quotation marks.
    EXPECT_NE(built.faults[0].find("(300002 bytes)"), std::string::npos) << built.faults[0].substr(0, 500);
}
