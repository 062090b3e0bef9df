/*
 * Picks the start mode by searching the whole line for options as plain substrings, so their
 * position does not matter but the order of the tests does: an empty line or "-win" first, then
 * "-host", then "-join". The first match fills a record, writes both outputs and returns true. The
 * player name is read before the host and join branches because both use it, while the port reader
 * serves either one from a different start position.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cstring>
#include <string>

#include "foundation/io/Log.h"
#include "foundation/strings/MyString.h"
#include "multiplayer/MultiGameInfo.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"

const char* const GAME_COMMAND_LINE_USAGE =
    "Valid Parameters:\n\t-host [port number to host on]\n\t-playersName \"name\" (quotes "
    "required)\n\t-join [ip address of hosted game(s)][:port number of hosted game(s) (note the "
    "colon at the start of the port number)]\n";

namespace {

// Digits from `from` on, stopping at '-', at the first non-digit or after 9 characters.
std::string ReadPort(const std::string& line, size_t from) {
  std::string port;
  for (size_t i = from; i < line.size() && port.size() < 9; ++i) {
    char c = line[i];
    if (c == '-' || !std::isdigit(static_cast<unsigned char>(c))) break;
    port.push_back(c);
  }
  return port;
}

// The quoted name after "-playersName", at most 10 characters; empty without the option or quote.
std::string ReadPlayerName(const std::string& line) {
  size_t opt = line.find("-playersName");
  if (opt == std::string::npos) return std::string();
  // The search starts at the option, so a quote earlier in the line is not taken for the name's. A
  // missing closing quote lets the name run to the length limit or the end of the line.
  size_t quote = line.find('"', opt);
  if (quote == std::string::npos) return std::string();
  std::string name;
  for (size_t i = quote + 1; i < line.size() && line[i] != '"' && name.size() < 10; ++i)
    name.push_back(line[i]);
  return name;
}

}  // namespace

bool GAME_ParseCommandLine(const char* pszCmdLine, CDDInterModeData** ppInterModeData,
                           int* pnFirstMode) {
  const std::string line = pszCmdLine ? pszCmdLine : "";
  // "-win" outranks the other options: "-win -host 2300" still starts at the logo.
  if (line.empty() || line.find("-win") != std::string::npos) {
    *ppInterModeData = new CDDInterModeData;
    *pnFirstMode = MODE_LOGO;
    return true;
  }
  const std::string name = ReadPlayerName(line);

  size_t host = line.find("-host");
  if (host != std::string::npos) {
    auto* info = new CMultiCreateGameInfo;
    ConvertToWide(info->m_szPlayerName, name.c_str(), 10);
    auto* record = new CDDInterModeData;
    record->SetData(info);
    // The port must follow the first blank directly: "-host 2300" gives 2300, "-host -playersName"
    // stops at the dash and gives an empty port.
    size_t blank = line.find(' ', host);
    if (blank != std::string::npos)
      ConvertToWide(info->m_szPort, ReadPort(line, blank + 1).c_str(), 9);
    *ppInterModeData = record;
    *pnFirstMode = MODE_MCREATEGAME;
    return true;
  }

  size_t join = line.find("-join");
  if (join != std::string::npos) {
    auto* info = new CMultiConnectGameInfo;
    ConvertToWide(info->m_szPlayerName, name.c_str(), 10);
    auto* record = new CDDInterModeData;
    record->SetData(info);
    size_t blank = line.find(' ', join);
    if (blank != std::string::npos) {
      // Digits and dots are copied; any other character leaves a zero, which ends the address.
      char address[21] = {};
      // At most 20 characters are written, so the last element stays zero and ends the string.
      for (size_t i = 0; i < 20 && blank + 1 + i < line.size(); ++i) {
        char c = line[blank + 1 + i];
        if (c == '-' || c == ':') break;
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') address[i] = c;
      }
      ConvertToWide(info->m_szHostIP, address, 20);
    }
    // Searched separately from the address, so "-join :2300" gives an empty address and port 2300.
    size_t colon = line.find(':', join);
    if (colon != std::string::npos)
      ConvertToWide(info->m_szPort, ReadPort(line, colon + 1).c_str(), 9);
    *ppInterModeData = record;
    *pnFirstMode = MODE_MCONN;
    return true;
  }

  // The log cuts an over-long line to its buffer.
  LogMessage(LOG_COMMAND_LINE, "The cmd line '%s' is invalid.\n%s", line.c_str(),
             GAME_COMMAND_LINE_USAGE);
  // A line with only "-playersName" ends here too, as a name selects no mode.
  return false;
}
