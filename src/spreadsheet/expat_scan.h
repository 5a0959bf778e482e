#pragma once

#include <QByteArrayView>
#include <cstring>
#include <exception>
#include <expat.h>
#include <memory>
#include <new>
#include <type_traits>

namespace parvel {

// Runs expat over an XML part fed in pieces, and hands the handler's start(name, attributes),
// end(name) and text(bytes, length) the elements' local names (namespace prefixes dropped). The
// big parts of a workbook (sheets, shared strings) go through here: QXmlStreamReader's QString
// per token costs more than the rest of the reading. An exception a handler throws stops the
// scan and is thrown again from feed() or finish().
template <class Handler> class ExpatScan
{
public:
    explicit ExpatScan(Handler& handler)
        : m_handler(handler), m_parser(XML_ParserCreateNS(nullptr, '\x01'), &XML_ParserFree)
    {
        if (!m_parser)
            throw std::bad_alloc();
        XML_SetUserData(m_parser.get(), this);
        XML_SetElementHandler(m_parser.get(), &ExpatScan::start, &ExpatScan::end);
        XML_SetCharacterDataHandler(m_parser.get(), &ExpatScan::text);
    }

    // False when the XML is not well formed.
    bool feed(const char* bytes, qsizetype length) { return parse(bytes, length, false); }
    bool finish() { return parse(nullptr, 0, true); }

    // A whole part at once.
    static bool scan(QByteArrayView part, Handler& handler)
    {
        ExpatScan scan(handler);
        constexpr qsizetype kBlock = 1 << 24;
        for (qsizetype at = 0; at < part.size(); at += kBlock)
            if (!scan.feed(part.data() + at, qMin(kBlock, part.size() - at)))
                return false;
        return scan.finish();
    }

    // The attribute `name` of a start tag; empty when absent.
    static QByteArrayView attribute(const XML_Char** attributes, const char* name)
    {
        for (; attributes[0]; attributes += 2)
            if (std::strcmp(attributes[0], name) == 0)
                return QByteArrayView(attributes[1]);
        return {};
    }

private:
    bool parse(const char* bytes, qsizetype length, bool last)
    {
        const bool ok = XML_Parse(m_parser.get(), bytes, int(length), last) == XML_STATUS_OK;
        if (m_failure)
            std::rethrow_exception(m_failure);
        return ok;
    }
    static const char* localName(const XML_Char* name)
    {
        const char* separator = std::strrchr(name, '\x01');
        return separator ? separator + 1 : name;
    }
    template <class Call> static void guarded(void* data, Call call)
    {
        auto* scan = static_cast<ExpatScan*>(data);
        if (scan->m_failure)
            return;
        try {
            call(scan->m_handler);
        } catch (...) {
            scan->m_failure = std::current_exception();
            XML_StopParser(scan->m_parser.get(), XML_FALSE);
        }
    }
    static void start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        guarded(data, [&](Handler& h) { h.start(localName(name), attributes); });
    }
    static void end(void* data, const XML_Char* name)
    {
        guarded(data, [&](Handler& h) { h.end(localName(name)); });
    }
    static void text(void* data, const XML_Char* bytes, int length)
    {
        guarded(data, [&](Handler& h) { h.text(bytes, length); });
    }

    Handler& m_handler;
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> m_parser;
    std::exception_ptr m_failure;
};

} // namespace parvel
