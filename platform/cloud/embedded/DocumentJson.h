#pragma once

// Stored form of document fields: JSON text in which every value keeps its type.
//
//   null, true/false, "text", [list], {map}   as in JSON
//   integer                                   a JSON number when |i| <= 2^53 (exact in
//                                             any JSON reader), else {"$int": "digits"}
//   double                                    {"$double": "shortest exact text"}
//   timestamp                                 {"$time": milliseconds since the epoch}
//   map with a key that starts with '$'       {"$map": {...}}
//
// So integers stay exact, doubles never turn into integers, and timestamps stay timestamps.

#include "platform/cloud/Value.h"

#include <QByteArray>

#include <optional>

namespace cloud::embedded {

QByteArray encodeDocument(const Map &fields);
// std::nullopt when the text is not a stored document.
std::optional<Map> decodeDocument(const QByteArray &json);

} // namespace cloud::embedded
