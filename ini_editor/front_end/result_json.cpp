#include "front_end/result_json.h"

#include <algorithm>
#include <optional>

#include "front_end/json_writer.h"

namespace ormiva {
namespace {

// The one place where the bytes of a text (a message, a name, a diff) become JSON characters:
// Latin-1, so that every byte comes through. A --utf8 run would pass its UTF-8 on here instead.
void text(JsonWriter& json, std::string_view bytes) {
  json.value(bytes);
}

void textOrNull(JsonWriter& json, const std::optional<std::string>& bytes) {
  if (bytes) {
    text(json, *bytes);
  } else {
    json.null();
  }
}

const char* kindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error:
      return "error";
    case MessageKind::Warning:
      return "warning";
    case MessageKind::Info:
      break;
  }
  return "info";
}

void writePair(JsonWriter& json, const PairResult& pair) {
  json.beginObject();
  json.key("ini");
  text(json, pair.iniName);
  json.key("file");
  textOrNull(json, pair.file);
  json.key("cmd");
  text(json, pair.cmdName);
  json.key("created");
  json.value(pair.created);
  json.key("changed");
  json.value(pair.changed);
  json.key("backup");
  textOrNull(json, pair.backup);
  json.key("diff");
  text(json, pair.diff);
  json.endObject();
}

}  // namespace

std::string resultJson(const RunResult& result, int exitCode) {
  JsonWriter json;
  json.beginObject();
  json.key("exit_code");
  json.value(exitCode);
  json.key("changed");
  json.value(std::ranges::any_of(result.pairs, &PairResult::changed));
  json.key("pairs");
  json.beginArray();
  for (const PairResult& pair : result.pairs)
    writePair(json, pair);
  json.endArray();
  json.key("messages");
  json.beginArray();
  for (const Message& message : result.messages) {
    json.beginObject();
    json.key("text");
    text(json, message.text);
    json.key("kind");
    json.value(kindName(message.kind));
    json.endObject();
  }
  json.endArray();
  json.key("error");
  if (const std::optional<RunError> error = errorOf(result, exitCode)) {
    json.beginObject();
    json.key("text");
    text(json, error->text);
    json.key("reason");
    textOrNull(json, error->reason);
    json.endObject();
  } else {
    json.null();
  }
  json.endObject();
  return json.text() + "\n";
}

}  // namespace ormiva
