// What `msg decode` and the demo print about a decoded message: aligned tables, or one JSON
// object. Texts are shown from the given code page (936 or 950); an undecrypted secret value
// shows as "<secret>".
#ifndef ROVODIVUR_TOOL_MESSAGERENDER_H
#define ROVODIVUR_TOOL_MESSAGERENDER_H

#include <string>

#include "Json.h"
#include "Message.h"

namespace tool {

std::string RenderMessageTables(const model::DecodedMessage& m, unsigned codePage);
void WriteMessageJson(JsonWriter& w, const model::DecodedMessage& m, unsigned codePage);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_MESSAGERENDER_H
