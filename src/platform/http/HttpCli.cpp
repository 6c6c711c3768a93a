/*
 * Runs HTTP requests through libcurl, one worker thread each, and brings the result back to the
 * thread that runs the dispatcher. Start copies the client's settings into a THttpTransfer shared
 * with the worker; Perform fills in its body and reply, and a posted closure then calls Finish,
 * which joins the thread and ends the request. Abort ends the request at once but leaves its
 * worker in workers_ until it has stopped. The client's own state has no lock, so its methods
 * belong on the dispatching thread.
 */
#include "platform/http/HttpCli.h"

#include "platform/Conversions.h"

#include <algorithm>
#include <atomic>
#include <curl/curl.h>
#include <dlfcn.h>
#include <vector>

// One request as the worker thread sees it.
struct THttpTransfer {
    THttpMethod Method = THttpMethod::Get;
    std::string Url;
    std::string Body;
    std::vector<std::string> Headers;
    long ConnectTimeoutMs = 0;
    long TimeoutMs = 0;
    std::size_t MaxBodySize = 0;
    // Set by the client's thread while the worker polls it, hence atomic. The other fields need no
    // lock: the client writes them before the thread starts and reads results only in the closure
    // posted after Perform.
    std::atomic<bool> Abort{false};
    bool TooLarge = false;
    std::string Received;
    THttpReply Reply;
};

namespace {

// libcurl is loaded with the first request: it and the libraries it needs hold more memory than
// the rest of the player's own, and most runs make no request.
#define CURL_CALLS(X) \
    X(curl_global_init) \
    X(curl_easy_init) \
    X(curl_slist_append) \
    X(curl_easy_setopt) \
    X(curl_easy_perform) \
    X(curl_easy_getinfo) \
    X(curl_easy_strerror) \
    X(curl_easy_cleanup) \
    X(curl_slist_free_all)

struct TCurl {
#define CURL_ENTRY(name) decltype(&::name) name = nullptr;
    CURL_CALLS(CURL_ENTRY)
#undef CURL_ENTRY
};

// The library with every call found and initialised; null when it cannot be had.
const TCurl* LoadCurl()
{
    // The initialiser runs once, and workers that arrive meanwhile wait for it. A failure is
    // remembered too: later requests get null without another dlopen.
    static const TCurl* const loaded = []() -> const TCurl* {
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        static TCurl table;
        bool complete = library != nullptr;
#define CURL_FIND(name) \
    if (complete) \
        complete = (table.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name))) != nullptr;
        CURL_CALLS(CURL_FIND)
#undef CURL_FIND
        if (!complete || table.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return nullptr;
        return &table;
    }();
    return loaded;
}

// Called by libcurl for each piece of the body. Returning fewer bytes than were offered makes the
// transfer fail, so the piece that would pass the cap is dropped whole: with a cap of 100 and 90
// bytes held, 10 more fit and 11 end the transfer.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<THttpTransfer*>(user);
    const std::size_t length = size * count;
    if (transfer.Received.size() + length > transfer.MaxBodySize) {
        transfer.TooLarge = true;
        return 0;
    }
    transfer.Received.append(data, length);
    return length;
}

// A non-zero return makes libcurl give up the transfer; this is how Abort and the destructor reach
// a running worker.
int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<THttpTransfer*>(user)->Abort ? 1 : 0;
}

void Perform(THttpTransfer& transfer)
{
    const TCurl* lib = LoadCurl();
    CURL* curl = lib ? lib->curl_easy_init() : nullptr;
    if (!curl) {
        transfer.Reply.Error = "the HTTP library could not start";
        return;
    }
    curl_slist* headers = nullptr;
    for (const std::string& header : transfer.Headers)
        headers = lib->curl_slist_append(headers, header.c_str());
    lib->curl_easy_setopt(curl, CURLOPT_URL, transfer.Url.c_str());
    lib->curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    lib->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    lib->curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    // Signals act on the whole process, so libcurl must not use them for timeouts on a worker
    // thread.
    lib->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, transfer.ConnectTimeoutMs);
    lib->curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, transfer.TimeoutMs);
    // Refuses a reply by its declared length; WriteBody enforces the same cap when none is
    // declared.
    lib->curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.MaxBodySize));
    lib->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    lib->curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib->curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    lib->curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib->curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (transfer.Method == THttpMethod::Post) {
        lib->curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer instead of a copy, so Body must stay unchanged until the
        // transfer is over. The size passed next lets the body hold zero bytes.
        lib->curl_easy_setopt(curl, CURLOPT_POSTFIELDS, transfer.Body.data());
        lib->curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.Body.size()));
    }
    const CURLcode result = lib->curl_easy_perform(curl);
    lib->curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &transfer.Reply.StatusCode);
    // Checked first, since a body stopped by WriteBody also comes back as a plain write error,
    // whose text would hide the reason.
    if (transfer.TooLarge || result == CURLE_FILESIZE_EXCEEDED)
        transfer.Reply.Error = "the reply is larger than " + std::to_string(transfer.MaxBodySize) + " bytes";
    else if (result != CURLE_OK)
        transfer.Reply.Error = lib->curl_easy_strerror(result);
    else if (transfer.Reply.StatusCode >= 400)
        transfer.Reply.Error = "HTTP status " + std::to_string(transfer.Reply.StatusCode);
    else
        transfer.Reply.Ok = true;
    lib->curl_easy_cleanup(curl);
    lib->curl_slist_free_all(headers);
}

bool HasLineBreak(const std::string& text)
{
    // The explicit length 3 puts the zero byte into the search set; a header goes to libcurl as a
    // C string and would be cut there.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool HasControlCharacter(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return true;
    return false;
}

// The header lines of one added line: split at CR LF, each "Name: value". An empty value is
// written "Name;", the form in which the library sends a header without content.
bool SplitHeaderLines(const std::string& text, std::vector<std::string>& lines)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        // "Content-Length: 5", CR LF, "X-Note:" becomes the lines "Content-Length: 5" and
        // "X-Note;". A CR LF at the very end leaves start equal to the size, so one more, empty
        // line is read and refused for having no colon.
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (HasLineBreak(line) || colon == 0 || colon == std::string::npos)
            return false;
        if (Trim(line.substr(colon + 1)).empty())
            line = line.substr(0, colon) + ";";
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return true;
}

}  // namespace

THttpCli::THttpCli(THttpDispatcher* dispatcher)
    : dispatcher_(dispatcher), self_(std::make_shared<THttpCli*>(this))
{
}

THttpCli::~THttpCli()
{
    // Closures already posted, or posted while the joins below wait, then find the weak pointer
    // expired and leave the client alone. Each join lasts until libcurl next calls CheckAbort or
    // the transfer ends.
    self_.reset();
    for (TWorker& worker : workers_) {
        worker.Transfer->Abort = true;
        worker.Thread.join();
    }
}

THttpDispatcher& THttpCli::Dispatcher() const
{
    return dispatcher_ ? *dispatcher_ : HttpDispatcher();
}

bool THttpCli::Start(THttpMethod method)
{
    // A refusal only sets the reply: OnRequestDone is not raised, and a request already running
    // goes on.
    const auto refuse = [this](const char* why) {
        reply_ = THttpReply{false, 0, why};
        return false;
    };
    if (busy_)
        return refuse("a request is already running");
    if (!SameText(URL.substr(0, 7), "http://") || HasControlCharacter(URL) || URL.find(' ') != std::string::npos)
        return refuse("only plain http URLs are requested");
    auto transfer = std::make_shared<THttpTransfer>();
    if (method == THttpMethod::Post) {
        std::string line = "Content-Length: " + std::to_string(SendStream.size());
        if (OnCommand)
            OnCommand(line);
        if (!SplitHeaderLines(line, transfer->Headers))
            return refuse("a header line holds a line break");
        transfer->Body = SendStream;
    }
    transfer->Method = method;
    transfer->Url = URL;
    transfer->ConnectTimeoutMs = ConnectTimeoutMs;
    transfer->TimeoutMs = TimeoutMs;
    transfer->MaxBodySize = MaxBodySize;
    busy_ = true;
    reply_ = THttpReply{};
    transfer_ = transfer;
    // The closure gets a weak pointer since the client may be gone when it runs. The dispatcher is
    // captured by reference and must outlive the worker.
    std::weak_ptr<THttpCli*> self = self_;
    THttpDispatcher& dispatcher = Dispatcher();
    workers_.push_back({transfer, std::thread([transfer, self, &dispatcher] {
                            Perform(*transfer);
                            dispatcher.Post([transfer, self] {
                                if (const auto client = self.lock())
                                    (*client)->Finish(*transfer);
                            });
                        })});
    return true;
}

void THttpCli::Finish(THttpTransfer& transfer)
{
    const auto worker = std::find_if(workers_.begin(), workers_.end(),
                                     [&](const TWorker& w) { return w.Transfer.get() == &transfer; });
    if (worker != workers_.end()) {
        // The worker has already posted its closure, so this wait is short; a thread must be
        // joined before its object is destroyed.
        worker->Thread.join();
        workers_.erase(worker);
    }
    // After Abort, transfer_ is null or belongs to a newer request, so a late result cannot
    // replace the current reply.
    if (&transfer != transfer_.get())
        return;  // aborted: its end was raised then
    RcvdStream = std::move(transfer.Received);
    End(transfer.Reply);
}

void THttpCli::Abort()
{
    if (!busy_)
        return;
    transfer_->Abort = true;
    RcvdStream.clear();
    End(THttpReply{false, 0, "the request was cancelled"});
}

void THttpCli::End(THttpReply reply)
{
    reply_ = std::move(reply);
    // Cleared before the hook is called, so that the hook can start the next request.
    busy_ = false;
    transfer_.reset();
    if (OnRequestDone)
        OnRequestDone(reply_);
}

bool THttpCli::Run(THttpMethod method)
{
    if (!Start(method))
        return false;
    // Abort ends this wait as well, since End clears busy_.
    Dispatcher().RunUntil([this] { return !busy_; });
    return reply_.Ok;
}

bool THttpCli::Get()
{
    return Run(THttpMethod::Get);
}

bool THttpCli::Post()
{
    return Run(THttpMethod::Post);
}
