#include "ej_request.h"

#include "codecs.h"
#include "journal_render.h"

namespace reports {

uint8_t EjFlagsByte(const EjChoice& choice) {
    // Receipts with names give 1 | 64 = 65; receiptsOnly on top makes it 193.
    uint8_t flags = static_cast<uint8_t>(choice.range) & 3;
    if (choice.barcodes) flags |= kEjBarcodes;
    if (choice.names) flags |= kEjNames;
    if (choice.receiptsOnly) flags |= kEjReceiptsOnly;
    return flags;
}

bool EjFlagsAccept(const EjChoice& choice, EjFlags& results) {
    const bool whole = choice.range == EjRange::Whole;
    // Tested before the first write, so a refusal changes nothing. Equal numbers pass: 5 to 5 is a
    // range of one.
    if (!whole && choice.first > choice.last) return false;
    results.ok = true;
    results.whole = whole;
    results.flags = EjFlagsByte(choice);
    results.rangeFrom = std::to_string(choice.first);
    results.rangeTo = std::to_string(choice.last);
    results.rangeMode = std::to_string(results.flags);
    return true;
}

void EjFlagsCancel(EjFlags& results) {
    results.ok = false;
}

std::string EjRequestBody(uint8_t flags, bool whole, int32_t first, int32_t last) {
    // One byte even when flags is 0; a range makes the body 9 bytes.
    std::string body(1, static_cast<char>(flags));
    if (!whole) body += ecr::IntToBin(first) + ecr::IntToBin(last);
    return body;
}

std::string EjRequestBody(const EjFlags& results) {
    int32_t first = 0;
    int32_t last = 0;
    if (!results.whole) {
        ecr::ParseInt(results.rangeFrom, first);
        ecr::ParseInt(results.rangeTo, last);
    }
    return EjRequestBody(results.flags, results.whole, first, last);
}

std::string EjRequestPayload(const EjFlags& results) {
    return std::string(kEjCommand) + EjRequestBody(results);
}

int EjRequestFromTexts(std::string_view rangeMode, bool whole, std::string_view rangeFrom,
                       std::string_view rangeTo, std::string& body, std::string* bad) {
    // Cleared first, so a refused request leaves no earlier body behind.
    body.clear();
    if (bad) bad->clear();
    auto refuse = [&](std::string_view text) {
        if (bad) *bad = std::string(text);
        return 302;
    };
    uint8_t flags = 0;
    if (!ecr::ParseByte(rangeMode, flags)) return refuse(rangeMode);
    int32_t first = 0;
    int32_t last = 0;
    if (!whole) {
        if (!ecr::ParseInt(rangeFrom, first)) return refuse(rangeFrom);
        if (!ecr::ParseInt(rangeTo, last)) return refuse(rangeTo);
        if (first > last) return 302;
    }
    body = EjRequestBody(flags, whole, first, last);
    return 0;
}

ecr::BulkResult FetchJournal(
    ecr::EcrLink& link, std::string_view body,
    const std::function<void(size_t bytes, const std::string& status)>& progress,
    std::chrono::milliseconds every) {
    ecr::BulkRequest request;
    request.prefix = kEjCommand;
    request.entry = body;
    request.replyFile = std::string(kEjFileName);
    request.keepData = true;
    std::string status;
    auto last = std::chrono::steady_clock::now();
    if (progress) {
        request.progressShowsStatus = true;
        request.progress = [&](const ecr::BulkProgress& p) {
            status.assign(p.status);
            const auto now = std::chrono::steady_clock::now();
            if (now - last < every) return;
            last = now;
            progress(p.bytes, status);
        };
    }
    ecr::BulkResult result = link.Bulk(request);
    if (progress && result.code == 0) progress(result.received, status);
    return result;
}

}  // namespace reports
