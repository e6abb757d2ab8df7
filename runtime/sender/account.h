// The player's world-ranking account: the server it was made on, its id, name and secret token,
// in a file of the data folder that only its owner can read.
#pragma once
#include <string>

struct RankingAccount {
    std::string server, id, name, token;
};

// Reads the account; false when there is none or it cannot be used (the reason in *error, empty
// when the file is simply missing). A file others could read is made private first.
bool account_load(const std::string &path, RankingAccount *account, std::string *error);
// Writes it whole, readable and writable by its owner only (0600) before a byte of it is written.
bool account_save(const std::string &path, const RankingAccount &account, std::string *error);
