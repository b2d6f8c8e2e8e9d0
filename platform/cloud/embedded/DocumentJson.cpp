/*
 * Turns a document's field map into compact JSON text and back without losing the type of a value.
 * What JSON cannot express exactly is written as an object with a single '$' key, and a map with
 * such a key of its own is wrapped so that the two cannot be confused. The writer functions append
 * recursively to one shared byte array; the Reader walks the bytes once, and a failure at any
 * depth makes the whole decode return none. A change to the form on one side needs the matching
 * change on the other.
 */
#include "DocumentJson.h"

#include <QString>
#include <QStringEncoder>

#include <cmath>
#include <cstring>

// A direct writer and reader of the stored form: documents can be megabytes (a long My
// Stories list), and going through QJsonDocument would build and copy every value twice.

namespace cloud::embedded {

namespace {

// 2^53, up to which a double holds whole numbers exactly. Writer and reader share this limit,
// inclusive on both ends: a plain number beyond it is refused when read.
constexpr qint64 maxExactInJson = qint64(1) << 53;
// Bounds the reader's recursion, so deeply nested input fails instead of exhausting the stack. A
// list costs one level and a map two: in {"a":{"b":1}} the outer object is at 0, its value at 1,
// the inner object at 2 and the number at 3.
constexpr int maxDepth = 256;

// ---- writing

// Appends UTF-8 straight into the output, without a temporary copy.
void appendUtf8(QByteArray &out, QStringView text)
{
    if (text.isEmpty())
        return;
    QStringEncoder encoder(QStringEncoder::Utf8);
    const qsizetype start = out.size();
    // requiredSpace() is an upper bound, so the array is enlarged to that first and cut back to
    // the bytes really written afterwards.
    const qsizetype needed = start + encoder.requiredSpace(text.size());
    // At least doubling the capacity keeps a long series of small appends from reallocating each
    // time.
    if (out.capacity() < needed)
        out.reserve(qMax(needed, out.capacity() * 2));
    out.resize(needed);
    char *end = encoder.appendToBuffer(out.data() + start, text);
    out.truncate(end - out.constData());
}

// Most of the work is avoided when nothing needs escaping: a first scan decides between encoding
// straight into the output and the slower pass over a UTF-8 copy.
void writeString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c == u'"' || c == u'\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        appendUtf8(out, text);
        out.append('"');
        return;
    }
    // Scanning bytes is enough here, because the bytes of a multi-byte UTF-8 character are all
    // 0x80 or above and cannot match a quote, a backslash or a control character.
    const QByteArray utf8 = text.toUtf8();
    const char *p = utf8.constData();
    const char *end = p + utf8.size();
    const char *run = p;
    for (; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Flushes the unescaped bytes gathered so far, then starts the next run after the special
        // one: a"b gives a, then \", and b is left for the append after the loop.
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': out.append("\\\"", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\n': out.append("\\n", 2); break;
        case '\r': out.append("\\r", 2); break;
        case '\t': out.append("\\t", 2); break;
        default: {
            const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            out.append(escaped, 6);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

// The special spellings must stay the same as those typedValue() compares with, since JSON numbers
// have no NaN or infinity.
QByteArray doubleText(double d)
{
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d > 0 ? "inf" : "-inf";
    // Negative zero compares equal to zero, so the sign bit has to tell them apart.
    if (d == 0 && std::signbit(d))
        return "-0";
    // Seventeen significant digits are enough to read the identical double back.
    return QByteArray::number(d, 'g', 17);
}

void writeValue(QByteArray &out, const Value &value);

// Writes keys as they are, '$' or not; the caller decides whether a wrapper is needed. QMap
// iterates in key order, which gives the reader its sorted keys.
void writeMapBody(QByteArray &out, const Map &map)
{
    out.append('{');
    bool first = true;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!first)
            out.append(',');
        first = false;
        writeString(out, it.key());
        out.append(':');
        writeValue(out, it.value());
    }
    out.append('}');
}

void writeValue(QByteArray &out, const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        out.append("null");
        return;
    case Value::Type::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case Value::Type::Integer: {
        const qint64 i = value.toInteger();
        // 9007199254740992 is still written plainly, while 9007199254740993 becomes
        // {"$int":"9007199254740993"}, as text, so no JSON number has to carry it.
        if (i >= -maxExactInJson && i <= maxExactInJson)
            out.append(QByteArray::number(i));
        else
            out.append("{\"$int\":\"").append(QByteArray::number(i)).append("\"}");
        return;
    }
    case Value::Type::Double:
        // Doubles are wrapped even when whole: 1.0 becomes {"$double":"1"} and does not come back
        // as the integer 1.
        out.append("{\"$double\":\"").append(doubleText(value.toDouble())).append("\"}");
        return;
    case Value::Type::String:
        writeString(out, value.toString());
        return;
    case Value::Type::Timestamp:
        out.append("{\"$time\":").append(QByteArray::number(value.toTimestamp().msecsSinceEpoch())).append('}');
        return;
    case Value::Type::List: {
        out.append('[');
        bool first = true;
        for (const Value &item : value.toList()) {
            if (!first)
                out.append(',');
            first = false;
            writeValue(out, item);
        }
        out.append(']');
        return;
    }
    case Value::Type::Map: {
        const Map map = value.toMap();
        bool wrap = false;
        // One key starting with '$' is enough to wrap the map. Without that, a map holding "$time"
        // with the integer 5 would read back as a timestamp; it is written as {"$map":{"$time":5}}
        // instead.
        for (auto it = map.cbegin(); it != map.cend() && !wrap; ++it)
            wrap = it.key().startsWith(u'$');
        if (wrap) {
            out.append("{\"$map\":");
            writeMapBody(out, map);
            out.append('}');
        } else {
            writeMapBody(out, map);
        }
        return;
    }
    }
}

// ---- reading

class Reader
{
public:
    Reader(const char *begin, const char *end) : m_p(begin), m_end(end) {}

    std::optional<Map> document()
    {
        skipSpace();
        // Typed wrappers are off at the top level, matching encodeDocument(), which writes '$'
        // keys there without a wrapper. That is also why no place for a typed value is passed.
        std::optional<Map> map = object(0, /*typed=*/false, nullptr);
        skipSpace();
        // Anything but white space after the closing brace makes the document invalid.
        if (!map || m_p != m_end)
            return std::nullopt;
        return map;
    }

private:
    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // Skips white space before looking, and leaves it skipped even when the character is not
    // there.
    bool consume(char c)
    {
        skipSpace();
        if (m_p != m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    // Unlike consume(), does not skip white space, which string() relies on when the second half
    // of a surrogate pair must follow directly. The length is compared first so that memcmp()
    // stays inside the buffer.
    bool literal(const char *word)
    {
        const size_t n = std::strlen(word);
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            return false;
        m_p += n;
        return true;
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Moves on and sets the result only once all four digits have proved valid.
    bool hex4(char32_t *out)
    {
        if (m_end - m_p < 4)
            return false;
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(m_p[i]);
            if (d < 0)
                return false;
            v = (v << 4) | char32_t(d);
        }
        m_p += 4;
        *out = v;
        return true;
    }

    std::optional<QString> string()
    {
        if (!consume('"'))
            return std::nullopt;
        const char *start = m_p;
        // Fast path: no escapes.
        while (m_p != m_end && *m_p != '"' && *m_p != '\\') {
            // The cast matters where char is signed: bytes of non-ASCII text would otherwise be
            // negative and be refused as control characters.
            if (static_cast<unsigned char>(*m_p) < 0x20)
                return std::nullopt;
            ++m_p;
        }
        if (m_p == m_end)
            return std::nullopt;
        if (*m_p == '"') {
            QString s = QString::fromUtf8(start, m_p - start);
            ++m_p;
            return s;
        }
        // An escape was met: what was scanned so far is kept, and the rest is gathered as UTF-8
        // and converted once at the end.
        QByteArray bytes;
        bytes.reserve((m_p - start) * 2);
        bytes.append(start, m_p - start);
        while (m_p != m_end && *m_p != '"') {
            if (*m_p != '\\') {
                const char *run = m_p;
                while (m_p != m_end && *m_p != '"' && *m_p != '\\') {
                    if (static_cast<unsigned char>(*m_p) < 0x20)
                        return std::nullopt;
                    ++m_p;
                }
                bytes.append(run, m_p - run);
                continue;
            }
            ++m_p;
            if (m_p == m_end)
                return std::nullopt;
            const char e = *m_p++;
            switch (e) {
            case '"': bytes.append('"'); break;
            case '\\': bytes.append('\\'); break;
            case '/': bytes.append('/'); break;
            case 'b': bytes.append('\b'); break;
            case 'f': bytes.append('\f'); break;
            case 'n': bytes.append('\n'); break;
            case 'r': bytes.append('\r'); break;
            case 't': bytes.append('\t'); break;
            case 'u': {
                char32_t cp = 0;
                if (!hex4(&cp))
                    return std::nullopt;
                // A high surrogate must be followed at once by an escaped low one; either half
                // alone is refused.
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    char32_t low = 0;
                    if (!literal("\\u") || !hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                        return std::nullopt;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return std::nullopt;
                }
                bytes.append(QString::fromUcs4(&cp, 1).toUtf8());
                break;
            }
            default:
                return std::nullopt;
            }
        }
        // The loop also stops at the end of the input, which means the closing quote is missing.
        if (m_p == m_end)
            return std::nullopt;
        ++m_p;
        return QString::fromUtf8(bytes);
    }

    // Plain numbers are always integers in the stored form.
    std::optional<qint64> integer()
    {
        skipSpace();
        const char *start = m_p;
        if (m_p != m_end && *m_p == '-')
            ++m_p;
        const char *digits = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        // The largest qint64 has 19 digits, the sign not counted; toLongLong() refuses the
        // 19-digit numbers that still overflow. A fraction or exponent is left unread, so 1.5
        // fails at the point, where the caller expects a comma or a bracket.
        if (m_p == digits || m_p - digits > 19)
            return std::nullopt;
        bool ok = false;
        const qint64 v = QByteArray(start, m_p - start).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return v;
    }

    std::optional<Value> value(int depth)
    {
        if (depth > maxDepth)
            return std::nullopt;
        skipSpace();
        if (m_p == m_end)
            return std::nullopt;
        switch (*m_p) {
        case '"': {
            std::optional<QString> s = string();
            return s ? std::optional<Value>(Value(*s)) : std::nullopt;
        }
        case '{': {
            std::optional<Value> typed;
            std::optional<Map> map = object(depth + 1, true, &typed);
            // Has to be tested before the map: for a typed wrapper object() returns none although
            // reading succeeded.
            if (typed)
                return typed;
            return map ? std::optional<Value>(Value(*map)) : std::nullopt;
        }
        case '[': {
            ++m_p;
            List list;
            if (consume(']'))
                return Value(list);
            do {
                // After a comma a value is required, so [1,] is refused.
                std::optional<Value> item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                list.append(std::move(*item));
            } while (consume(','));
            if (!consume(']'))
                return std::nullopt;
            return Value(list);
        }
        case 't':
            return literal("true") ? std::optional<Value>(Value(true)) : std::nullopt;
        case 'f':
            return literal("false") ? std::optional<Value>(Value(false)) : std::nullopt;
        case 'n':
            return literal("null") ? std::optional<Value>(Value()) : std::nullopt;
        // Digits and the minus sign come here, and so does any unexpected character, which
        // integer() rejects.
        default: {
            std::optional<qint64> i = integer();
            if (!i || *i < -maxExactInJson || *i > maxExactInJson)
                return std::nullopt;
            return Value(*i);
        }
        }
    }

    // A typed wrapper ({"$int": ...} and the like) sets `typed`; other objects are maps.
    std::optional<Map> object(int depth, bool allowTyped, std::optional<Value> *typed)
    {
        if (depth > maxDepth || !consume('{'))
            return std::nullopt;
        Map map;
        if (consume('}'))
            return map;
        bool first = true;
        do {
            std::optional<QString> key = string();
            if (!key || !consume(':'))
                return std::nullopt;
            // Only the first key can mark a wrapper; the writer puts a map with '$' keys inside
            // "$map", where this test is off.
            if (first && allowTyped && key->startsWith(u'$')) {
                std::optional<Value> v = typedValue(*key, depth);
                if (v) {
                    // A wrapper has exactly one member, so a second one is an error.
                    if (!consume('}'))
                        return std::nullopt;
                    *typed = std::move(v);
                    return std::nullopt;
                }
                // An unknown '$' key or a bad payload fails the document rather than being taken
                // for a map.
                return std::nullopt;
            }
            first = false;
            std::optional<Value> v = value(depth + 1);
            if (!v)
                return std::nullopt;
            // Keys come sorted from the writer: appending at the end is cheap.
            map.insert(map.cend(), *key, std::move(*v));
        } while (consume(','));
        if (!consume('}'))
            return std::nullopt;
        return map;
    }

    // Reads just the payload of a wrapper; object() checks the closing brace.
    std::optional<Value> typedValue(const QString &key, int depth)
    {
        if (key == u"$time") {
            // Read with integer() and not value(), so the 2^53 limit does not apply, just as the
            // writer puts none on timestamps.
            std::optional<qint64> ms = integer();
            return ms ? std::optional<Value>(Value(Timestamp(*ms))) : std::nullopt;
        }
        if (key == u"$map") {
            skipSpace();
            // Keys of this inner object are taken literally, but its values may again be typed
            // wrappers.
            std::optional<Map> inner = object(depth + 1, false, nullptr);
            return inner ? std::optional<Value>(Value(*inner)) : std::nullopt;
        }
        // The remaining wrappers carry their number as text.
        std::optional<QString> text = string();
        if (!text)
            return std::nullopt;
        if (key == u"$int") {
            bool ok = false;
            const qint64 i = text->toLongLong(&ok);
            return ok ? std::optional<Value>(Value(i)) : std::nullopt;
        }
        if (key == u"$double") {
            if (*text == u"nan")
                return Value(std::nan(""));
            if (*text == u"inf")
                return Value(HUGE_VAL);
            if (*text == u"-inf")
                return Value(-HUGE_VAL);
            if (*text == u"-0")
                return Value(-0.0);
            bool ok = false;
            const double d = text->toDouble(&ok);
            return ok ? std::optional<Value>(Value(d)) : std::nullopt;
        }
        return std::nullopt;
    }

    // Both point into the caller's bytes, which must outlive the Reader. The position only moves
    // forward and is not restored after a failure.
    const char *m_p;
    const char *m_end;
};

} // namespace

QByteArray encodeDocument(const Map &fields)
{
    // Documents tend to keep their size between writes: start from the last one's.
    static thread_local qsizetype lastSize = 4096;
    QByteArray out;
    // An eighth more leaves room for modest growth: after a document of 8000 bytes, 9000 are
    // reserved. The size is kept per thread, so no locking is needed.
    out.reserve(lastSize + lastSize / 8);
    // The top level is always a plain field map; '$' keys are fine there.
    writeMapBody(out, fields);
    lastSize = out.size();
    return out;
}

// Empty input gives none, while {} gives an empty map. The result holds its own copies of the
// text, so the bytes need not outlive the call.
std::optional<Map> decodeDocument(const QByteArray &json)
{
    return Reader(json.constData(), json.constData() + json.size()).document();
}

} // namespace cloud::embedded
