#include "tools/http-get/http_get_arguments.h"

#include "base/convert.h"
#include "tools/http-get/http_get_urls.h"

namespace pelmorix {

const char* const kHttpGetUsage =
    "Usage: http-get [--connect-timeout MS] [--read-timeout MS] [--text] [-o FILE] [-L]\n"
    "                [--cacert FILE] [--insecure] URL [URL ...]\n"
    "\n"
    "Fetches every URL in the order given with one HTTP client, so that a connection the\n"
    "server keeps open serves the next URL of the same host, and writes the bodies one after\n"
    "another to FILE or to standard output. A URL without a scheme is taken as http; one that\n"
    "begins with \"/\" after the first is relative to the URL before it. A user and password\n"
    "in a URL (http://user:password@host/) are sent as Basic credentials to that URL's scheme,\n"
    "host and port only.\n"
    "\n"
    "  --connect-timeout MS  give up a connect after MS milliseconds (default 0: no limit)\n"
    "  --read-timeout MS     give up a wait for data after MS milliseconds (default 0: no limit)\n"
    "  --text                take each body as a text in memory first, then write it\n"
    "  -o FILE               write the bodies to FILE instead of standard output: into a new\n"
    "                        file beside it that takes FILE's name once every URL was\n"
    "                        fetched, so a failed run leaves FILE as it was (a device or a\n"
    "                        pipe is written directly). A body goes there as it arrives and\n"
    "                        is not held in memory.\n"
    "  -L, --location        follow redirects (not from https to http, at most 15)\n"
    "  --cacert FILE         for https, trust the authorities in FILE (PEM) instead of the\n"
    "                        system's trust store\n"
    "  -k, --insecure        for https, accept any server certificate\n"
    "  --help                show this text\n"
    "\n"
    "Exit status: 0 when every URL was fetched; 1 at the first failure, which ends the run with\n"
    "one line on standard error: the error's class name, \": \" and its message (line breaks\n"
    "in it become spaces), and for a reply the client does not accept \" (reply code N)\";\n"
    "2 for arguments it does not understand and URLs it refuses.\n";

namespace {

bool ReadMilliseconds(const std::string& option, const std::string& text, int& value,
                      std::string& problem) {
  int32_t number = 0;
  if (!TryStrToInt(text, number) || number < 0) {
    problem = option + " needs a number of milliseconds, not '" + text + "'";
    return false;
  }
  value = number;
  return true;
}

}  // namespace

bool ParseHttpGetArguments(const std::vector<std::string>& args, THttpGetArguments& parsed,
                           std::string& problem) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue =
        arg == "--connect-timeout" || arg == "--read-timeout" || arg == "-o" || arg == "--cacert";
    if (takesValue && i + 1 == args.size()) {
      problem = arg + " needs a value";
      return false;
    }
    if (arg == "--help") {
      parsed.Help = true;
    } else if (arg == "--text") {
      parsed.Text = true;
    } else if (arg == "--connect-timeout") {
      if (!ReadMilliseconds(arg, args[++i], parsed.ConnectTimeout, problem)) return false;
    } else if (arg == "--read-timeout") {
      if (!ReadMilliseconds(arg, args[++i], parsed.ReadTimeout, problem)) return false;
    } else if (arg == "--cacert") {
      parsed.CACertFile = args[++i];
    } else if (arg == "--insecure" || arg == "-k") {
      parsed.Insecure = true;
    } else if (arg == "-L" || arg == "--location") {
      parsed.FollowRedirects = true;
    } else if (arg == "-o") {
      parsed.OutputFile = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      problem = "unknown option " + arg;
      return false;
    } else {
      parsed.Urls.push_back(arg);
    }
  }
  if (!parsed.Help && parsed.Urls.empty()) {
    problem = "no URL given";
    return false;
  }
  return ResolveHttpGetUrls(parsed.Urls, problem);
}

}  // namespace pelmorix
