/*
 * Turns requests and answers into frames and back. encode() leaves room for the head, writes the
 * body and lets framed() fill in the length; a reader passes the head to bodySize() first and then
 * the body alone, without its head, to decode(). The stream carries no field names, so each
 * decode() must read the same types in the same order as its encode() writes them. A decode() that
 * returns false may leave its target partly filled.
 */
#include "rules/scriptprotocol.h"

#include <QDataStream>
#include <QIODevice>

namespace ScriptProtocol {

namespace {

// Fixed, so that both ends write and read the same format whatever default their Qt library has.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;
// The most inputs a request may carry.
constexpr qint32 maxInputs = 1 << 16;

// The length leaves out the head itself: a frame of 304 bytes has a body of 300, or 0x012C, and
// starts with the bytes 2C 01 00 00.
QByteArray framed(QByteArray body)
{
    const quint32 size = quint32(body.size() - headSize);
    for (int i = 0; i < headSize; ++i)
        body[i] = char((size >> (8 * i)) & 0xff);
    return body;
}

// Room for the head, filled in by framed().
void startFrame(QDataStream &stream)
{
    stream.setVersion(streamVersion);
    stream.writeRawData("\0\0\0\0", headSize);
}

} // namespace

QByteArray encode(const Request &request)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    startFrame(stream);
    stream << quint8(request.type) << request.code << qint32(request.overrunsLeft)
           << qint32(request.inputs.size());
    for (const ScriptInput &input : request.inputs) {
        stream << input.name << qint32(input.index) << qint32(input.folderIndex) << input.folder
               << input.original << input.withFields;
        // The flag just written tells decode() whether a map follows, so the two conditions must
        // stay alike.
        if (input.withFields)
            stream << input.fields;
    }
    return framed(std::move(bytes));
}

QByteArray encode(const Answer &answer)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    startFrame(stream);
    stream << answer.retiring << qint32(answer.outcomes.size());
    for (const ScriptOutcome &outcome : answer.outcomes)
        stream << quint8(outcome.kind) << outcome.text << qint32(outcome.line)
               << qint32(outcome.number);
    return framed(std::move(bytes));
}

qint64 bodySize(const char *head, qint64 limit)
{
    quint32 size = 0;
    // Each byte goes through quint8 first: where char is signed, a byte of 0x80 or more would
    // otherwise widen to a negative number and set all the higher bits.
    for (int i = 0; i < headSize; ++i)
        size |= quint32(quint8(head[i])) << (8 * i);
    return qint64(size) <= limit ? qint64(size) : -1;
}

bool decode(const QByteArray &body, Request *request)
{
    QDataStream stream(body);
    stream.setVersion(streamVersion);
    quint8 type = 0;
    qint32 overruns = 0;
    qint32 count = 0;
    stream >> type >> request->code >> overruns >> count;
    // The count is tested before the list is sized by it, so a garbled number cannot ask for a
    // huge allocation.
    if (stream.status() != QDataStream::Ok || count < 0 || count > maxInputs
        || (type != quint8(Request::Type::Run) && type != quint8(Request::Type::Check)))
        return false;
    request->type = Request::Type(type);
    request->overrunsLeft = overruns;
    request->inputs.assign(size_t(count), ScriptInput());
    for (ScriptInput &input : request->inputs) {
        qint32 index = 0;
        qint32 folderIndex = 0;
        stream >> input.name >> index >> folderIndex >> input.folder >> input.original
            >> input.withFields;
        if (input.withFields)
            stream >> input.fields;
        input.index = index;
        input.folderIndex = folderIndex;
        // Tested after each input, so a body that breaks off ends the loop there instead of going
        // on through up to 65536 empty ones.
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    // Bytes left over mean that the two sides disagree about the layout, so they count as a
    // failure too.
    return stream.atEnd();
}

bool decode(const QByteArray &body, Answer *answer)
{
    QDataStream stream(body);
    stream.setVersion(streamVersion);
    qint32 count = 0;
    stream >> answer->retiring >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > maxInputs)
        return false;
    answer->outcomes.assign(size_t(count), ScriptOutcome());
    for (ScriptOutcome &outcome : answer->outcomes) {
        quint8 kind = 0;
        qint32 line = 0;
        qint32 number = 0;
        stream >> kind >> outcome.text >> line >> number;
        // The number is compared with Last before the cast, so no outcome carries a kind outside
        // the enumeration; a new kind at the end has to move Last along.
        if (stream.status() != QDataStream::Ok || kind > quint8(ScriptOutcome::Kind::Last))
            return false;
        outcome.kind = ScriptOutcome::Kind(kind);
        outcome.line = line;
        outcome.number = number;
    }
    return stream.atEnd();
}

} // namespace ScriptProtocol
