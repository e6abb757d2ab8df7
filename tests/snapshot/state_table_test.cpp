// The state table misses nothing: every writable global of the module and every member of the core's machine state.
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/core_state.h"
#include "runtime/snapshot/state_table.h"

// Writable data symbols of the module library, read from its objects' own symbol tables with
// objdump (nm would read the link-time optimiser's form of them instead):
// "value flags section<TAB>size [.hidden] name".
static std::set<std::string> module_data_symbols(void) {
    std::set<std::string> names;
    FILE *pipe = popen("objdump -t -C " TALVEN_MODULE_LIB, "r");
    if (pipe == nullptr) {
        return names;
    }
    char line[1024];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        text.erase(text.find_last_not_of(" \r\n") + 1);
        const size_t tab = text.find('\t');
        if (tab == std::string::npos) {
            continue;
        }
        const std::string head = text.substr(0, tab);
        const std::string section = head.substr(head.find_last_of(' ') + 1);
        std::string name = text.substr(tab + 1);
        const size_t space = name.find(' ');
        if (space == std::string::npos) {
            continue;
        }
        name.erase(0, space + 1);
        if (name.rfind(".hidden ", 0) == 0) {
            name.erase(0, 8);
        }
        const bool writable =
            section.rfind(".bss", 0) == 0 || (section.rfind(".data", 0) == 0 && section.rfind(".data.rel.ro", 0) != 0);
        if (writable && name.rfind("__", 0) != 0 && name.rfind(".", 0) != 0) {
            names.insert(name);
        }
    }
    pclose(pipe);
    return names;
}

TEST(StateTableTest, ListsEveryWritableGlobalOfTheModule) {
    const std::set<std::string> found = module_data_symbols();
    ASSERT_TRUE(found.count("g_battle")) << "no symbols read from " TALVEN_MODULE_LIB;
    std::set<std::string> listed;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        if (STATE_TABLE[i].owner == STATE_MODULE) {
            listed.insert(STATE_TABLE[i].name);
        }
    }
    EXPECT_EQ(found, listed);
}

TEST(StateTableTest, CoversEveryMemberOfTheCoreState) {
    struct Span {
        size_t at, size;
        const char *name;
    };
    std::vector<Span> spans;
    const uint8_t *base = reinterpret_cast<const uint8_t *>(&g_core);
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        if (e.owner == STATE_CORE) {
            spans.push_back({(size_t)(static_cast<const uint8_t *>(e.address) - base), e.size, e.name});
        }
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.at < b.at; });
    // Between two listed members there is only the padding that aligns the
    // second: its alignment divides both its size and its place.
    auto low_bit = [](size_t n) { return n & (~n + 1); };
    auto round_up = [](size_t n, size_t a) { return (n + a - 1) / a * a; };
    size_t end = 0;
    for (const Span &s : spans) {
        const size_t align = std::min<size_t>({alignof(std::max_align_t), low_bit(s.size), low_bit(s.at ? s.at : 64)});
        EXPECT_EQ(s.at, round_up(end, align)) << "an unlisted member lies before " << s.name;
        end = s.at + s.size;
    }
    EXPECT_EQ(sizeof(CoreState), round_up(end, alignof(CoreState))) << "an unlisted member lies at the end";
}

TEST(StateTableTest, NamesEachPieceOnce) {
    std::set<std::string> names;
    std::set<const void *> places;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        EXPECT_TRUE(names.insert(STATE_TABLE[i].name).second) << STATE_TABLE[i].name;
        if (STATE_TABLE[i].address != nullptr) {
            EXPECT_TRUE(places.insert(STATE_TABLE[i].address).second) << STATE_TABLE[i].name;
        }
    }
}
