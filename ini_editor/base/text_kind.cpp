#include "base/text_kind.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/line_end_scan.h"
#include "base/program_exit.h"
#include "platform/code_page.h"
#include "platform/memory_file.h"
#include "platform/utf8_text.h"

namespace ormiva {
namespace {

bool startsAsUtf16(std::string_view start) {
  return start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
}

/// True when `block` holds a NUL byte ahead of any Ctrl-Z; `ended` becomes true at a Ctrl-Z.
bool holdsNul(std::string_view block, bool& ended) {
  const void* nul = std::memchr(block.data(), '\0', block.size());
  const void* ctrlZ = std::memchr(block.data(), kCtrlZ, block.size());
  if (ctrlZ != nullptr && (nul == nullptr || ctrlZ < nul)) {
    ended = true;
    return false;
  }
  return nul != nullptr;
}

/// The lines of `text` up to its first Ctrl-Z, as a LineReader reads them (no line ends).
std::vector<std::string_view> linesOf(std::string_view text) {
  text = text.substr(0, text.find(kCtrlZ));
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == text.npos)
      break;
    text.remove_prefix(end + (text.substr(end).starts_with("\r\n") ? 2 : 1));
  }
  return lines;
}

/// True when `text` is well-formed UTF-8 throughout.
bool isUtf8(std::string_view text) {
  return platform::utf8Kind(text) != platform::Utf8Kind::NotUtf8;
}

/// The first line of `text` that is not UTF-8 or (with a `codePage`) that the code page can't
/// hold, as "line N: why"; nothing when there is none.
std::optional<std::string> firstBadLine(std::string_view text, int codePage) {
  std::size_t number = 0;
  for (const std::string_view line : linesOf(text)) {
    ++number;
    if (isUtf8(line) &&
        (codePage == 0 || platform::convertText(line, codePage, platform::Conversion::FromUtf8)))
      continue;
    const platform::CodePageFault fault =
        codePage == 0 ? platform::CodePageFault{true, {}} : platform::codePageFault(line, codePage);
    const std::string page = " not in code page " + std::to_string(codePage);
    return "line " + std::to_string(number) + ": " +
           (fault.notUtf8                ? "not UTF-8 text"
            : fault.badCharacter.empty() ? "text" + page
                                         : "character " + fault.badCharacter + page);
  }
  return std::nullopt;
}

}  // namespace

bool isTextContent(std::string_view content) {
  bool ended = false;
  return !startsAsUtf16(content) && !holdsNul(content, ended);
}

std::optional<bool> isTextFile(platform::ReadableFile& file) {
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBlock);
  bool text = true;
  bool first = true;
  for (bool ended = false; text && !ended;) {
    const long count = file.read(buffer.get(), kBlock);
    if (count < 0)
      return std::nullopt;
    if (count == 0)
      break;
    const std::string_view block(buffer.get(), static_cast<std::size_t>(count));
    text = !(first && startsAsUtf16(block)) && !holdsNul(block, ended);
    first = false;
  }
  return text;
}

void refuseNonText(Runtime& runtime, std::string_view name) {
  fileError(runtime,
            "**** ERROR **** <" + std::string(name) + "> is not a text file (UTF-16 or binary)");
}

std::unique_ptr<platform::ReadableFile> readCommandText(Runtime& runtime,
                                                        platform::ReadableFile& file,
                                                        std::string_view name, CommandText kind) {
  auto content = std::make_shared<std::string>();
  if (!platform::readAll(file, *content)) {
    runtimeError(runtime.console, kDiskReadError, "can't read <" + std::string(name) + ">",
                 platform::reasonText(errno));
  }
  if (!isTextContent(*content))
    refuseNonText(runtime, name);
  if (const int codePage = runtime.options.codePage; codePage != 0) {
    // Line ends and Ctrl-Z are ASCII, so the text converts as a whole; what follows a Ctrl-Z is
    // never read.
    std::string_view text = std::string_view(*content).substr(0, content->find(kCtrlZ));
    if (text.starts_with(kUtf8Mark))
      text.remove_prefix(kUtf8Mark.size());
    const int into = kind == CommandText::IntoCodePage ? codePage : 0;
    std::optional<std::string> converted =
        into == 0 ? (isUtf8(text) ? std::optional<std::string>(text) : std::nullopt)
                  : platform::convertText(text, into, platform::Conversion::FromUtf8);
    if (!converted) {
      // Said of the first line that fails; the text as a whole fails for no other reason.
      const std::string what = firstBadLine(text, into).value_or("not UTF-8 text");
      fileError(runtime, "**** ERROR **** <" + std::string(name) + "> " + what);
    }
    *content = std::move(*converted);
  }
  return std::make_unique<platform::MemoryFile>(std::move(content));
}

}  // namespace ormiva
