// The account file: "key = value" lines, written through a private temporary file.
#include "runtime/sender/account.h"
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <vector>
#include "runtime/common/output_file.h"
#include "runtime/common/whole_file.h"

// Keeps one ranking account as text on disk and reads it back. Loading tightens the file's mode,
// reads it whole, splits it into lines and fills the caller's account only once the needed values
// are there, so a failed load leaves that account untouched. Saving checks the values, then writes
// the text to an output that is either committed or abandoned. Both report failure by returning
// false with a reason in *error, except that a missing file leaves the reason empty.
bool account_load(const std::string &path, RankingAccount *account, std::string *error) {
    error->clear();
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            *error = "cannot read " + path + ": " + strerror(errno);
        return false;
    }
    if ((st.st_mode & 077) != 0)
        chmod(path.c_str(), 0600);
    std::vector<uint8_t> bytes;
    char message[4400];
    if (read_whole_file(path.c_str(), "ranking account", WholeFileRules{4096, 0, 1}, &bytes, message, sizeof message) !=
        WHOLE_FILE_READ) {
        *error = message;
        return false;
    }
    RankingAccount a;
    const std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // The first " = " splits the line, so a value may hold another: "name = a = b" gives the
        // name "a = b". Lines without one, such as the opening remark that account_save writes,
        // are skipped.
        const size_t eq = line.find(" = ");
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 3);
        if (key == "server")
            a.server = value;
        else if (key == "id")
            a.id = value;
        else if (key == "name")
            a.name = value;
        else if (key == "token")
            a.token = value;
    }
    // An empty name still loads; the other three are needed to match the server, address the
    // player and authorise requests.
    if (a.server.empty() || a.id.empty() || a.token.empty()) {
        *error = path + " is not a ranking account";
        return false;
    }
    *account = a;
    return true;
}

bool account_save(const std::string &path, const RankingAccount &a, std::string *error) {
    // A line break would let one value pass for another key: the name "x\nserver = y" would load
    // with the server "y", since later lines replace earlier ones.
    for (const std::string *v : {&a.server, &a.id, &a.name, &a.token}) {
        if (v->find('\n') != std::string::npos) {
            *error = "a ranking account value holds a line break";
            return false;
        }
    }
    const std::string text = "# The world ranking's account of this player: keep it secret.\nserver = " + a.server +
                             "\nid = " + a.id + "\nname = " + a.name + "\ntoken = " + a.token + "\n";
    OutputFile out;
    char message[4400];
    if (!output_open(&out, path.c_str(), message, sizeof message)) {
        *error = message;
        return false;
    }
    if (fchmod(fileno(out.file), 0600) != 0 || fwrite(text.data(), 1, text.size(), out.file) != text.size()) {
        *error = "cannot write " + path + ": " + strerror(errno);
        output_abandon(&out);
        return false;
    }
    if (!output_commit(&out, message, sizeof message)) {
        *error = message;
        return false;
    }
    return true;
}
