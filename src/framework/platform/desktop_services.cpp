/*
 * Plays the ads, store, game service, reminders and sharing on a desktop, following a parsed
 * script and, in interactive mode, sheets the user answers. The ad, store and sign-in calls return
 * at once; their answers go through one queue, which the engine's input phase empties on a later
 * frame. Store and game service state is read from JSON files and rewritten whole after a change,
 * while reminders are only appended to a log. The queued answers hold plain pointers to their
 * service, so the queue has to be emptied before the services are replaced.
 */
#include "framework/platform/desktop_services.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "runtime/core/date_time.h"
#include "runtime/core/engine.h"
#include "runtime/core/paths.h"
#include "runtime/core/resources.h"
#include "runtime/core/time.h"
#include "runtime/core/wake.h"
#include "runtime/serial/json_parse.h"

namespace Kestu::Sys {
namespace {
using Json = nlohmann::json;

// The text is 19 characters for a four-digit year, for example 2024-03-05T07:08:09, and carries no
// zone mark.
std::string Stamp(rt::DateTime t) {
    char s[32];
    std::snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second());
    return s;
}

// Indent -1 keeps the JSON on one line. The replace handler matters because the default one throws
// on text that is not valid UTF-8.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Written through a temporary file, so a quit in the middle leaves the old file whole.
bool WriteFileAtomic(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename, so that buffered text is written
        // out and no open handle blocks the move.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << text)) {
            Log::Warning("Cannot write " + file.filename().string());
            return false;
        }
    }
    std::error_code ec;
    // The rename replaces an existing target. The error_code form reports a failure by return
    // value where the other overload would throw.
    std::filesystem::rename(tmp, file, ec);
    if (ec) Log::Warning("Cannot write " + file.filename().string() + ": " + ec.message());
    return !ec;
}

// Creates the file if it is missing and keeps earlier lines. Line breaks inside a text are escaped
// by the JSON writer, so one entry stays on one line.
void AppendLine(const std::filesystem::path& file, const Json& line) {
    std::ofstream out(file, std::ios::app);
    if (!out) {
        Log::Warning("Cannot write " + file.filename().string());
        return;
    }
    out << Dump(line) << '\n';
}

// A missing file and an unreadable one both give an empty string, which the ParseStored functions
// take as a first start.
std::string ReadStoredFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    return rt::Resources::ReadFile(file).value_or(std::string());
}

// Copies one script value into out only if its kind fits, so out must already hold the default. An
// absent key is silent, while a wrong kind is logged. Numbers must be at least 0 and below 1e6:
// "seconds": 2 is taken, "seconds": -1 leaves the default.
template <class T>
void Take(const Json& obj, const char* key, T& out, std::string_view where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, float>) ok = it->is_number() && it->get<double>() >= 0 && it->get<double>() < 1e6;
    else ok = it->is_string();
    if (!ok) {
        Log::Warning("Service script: " + std::string(where) + "." + key + " has the wrong kind; default kept");
        return;
    }
    out = it->get<T>();
}

// Finds the reason whose ReasonName equals the script's text exactly. Only the listed values are
// tried, so a reason left out of the list counts as unknown and the caller picks the fallback.
template <class E>
std::optional<E> ReasonByName(std::string_view name, std::initializer_list<E> all) {
    for (E e : all)
        if (ReasonName(e) == name) return e;
    return std::nullopt;
}

// Shared by the DesktopQueue functions. A hook of 0 means that no engine is attached; tasks can be
// queued in that state and wait until something pumps them.
struct Queue {
    struct Task {
        double due;
        // A due time alone would let a task with no delay run in the frame that queued it. This
        // frame number prevents that.
        long long notBeforeFrame;
        std::function<void()> fn;
    };
    std::deque<Task> tasks;
    rt::Engine* engine = nullptr;
    int hook = 0;
};
// Built on first use, so a service may queue an answer without any set-up order between them.
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

// Starts from the defaults and overwrites only what the text states properly, so a script may name
// just the values it changes. A text that is not an object gives the plain defaults.
ServiceScript ServiceScript::Parse(std::string_view text) {
    ServiceScript s;
    const Json doc = rt::ParseJsonShallow(text);
    if (!doc.is_object()) {
        Log::Error("Service script: not a JSON object; the defaults answer");
        return s;
    }
    // The returned pointer refers into doc and is valid only within this function. Null stands for
    // both an absent section and one of the wrong kind, and its values then keep their defaults.
    const auto section = [&doc](const char* name) -> const Json* {
        const auto it = doc.find(name);
        if (it == doc.end()) return nullptr;
        if (!it->is_object()) {
            Log::Warning(std::string("Service script: \"") + name + "\" is not an object; ignored");
            return nullptr;
        }
        return &*it;
    };
    if (const Json* ads = section("ads")) {
        Take(*ads, "interstitialReady", s.interstitialReady, "ads");
        Take(*ads, "videoAvailable", s.videoAvailable, "ads");
        Take(*ads, "bannerLoads", s.bannerLoads, "ads");
        Take(*ads, "interstitial", s.interstitialOutcome, "ads");
        Take(*ads, "rewarded", s.rewardedOutcome, "ads");
        Take(*ads, "seconds", s.adSeconds, "ads");
    }
    if (const Json* store = section("store")) {
        Take(*store, "start", s.storeStart, "store");
        Take(*store, "purchase", s.purchaseOutcome, "store");
        Take(*store, "seconds", s.storeSeconds, "store");
        // A price that is not a text is skipped without a warning, and the product then gets the
        // default price in Initialize.
        if (const auto prices = store->find("prices"); prices != store->end() && prices->is_object())
            for (const auto& [id, price] : prices->items())
                if (price.is_string()) s.prices[id] = price.get<std::string>();
    }
    if (const Json* game = section("gameService")) {
        Take(*game, "signIn", s.signIn, "gameService");
        Take(*game, "seconds", s.gameServiceSeconds, "gameService");
    }
    // This key sits at the top level of the script, not in a section.
    Take(doc, "interactive", s.interactive, "script");
    return s;
}

// ---- the queue

void DesktopQueue::Attach(rt::Engine& engine) {
    // Removes an earlier hook first; otherwise attaching twice would leave two hooks pumping the
    // same queue.
    Detach();
    Q().engine = &engine;
    Q().hook = engine.AddHook(rt::EnginePhase::Input, [] { Pump(); });
}

// Only stops the pumping. Queued tasks stay and would run after the next Attach, unless Clear is
// called.
void DesktopQueue::Detach() {
    if (Q().engine && Q().hook) Q().engine->RemoveHook(Q().hook);
    Q().engine = nullptr;
    Q().hook = 0;
}

// Queues fn for the first pump that meets both limits. At time 10.0 in frame 50, a delay of 0
// gives due 10.0 and frame 51, so it runs in the next frame at the earliest; a delay of 1.5 gives
// due 11.5. A negative delay acts like 0.
void DesktopQueue::After(float seconds, std::function<void()> fn) {
    Q().tasks.push_back({rt::Time::UnscaledTimeAsDouble() + seconds, rt::Time::FrameCount() + 1, std::move(fn)});
    // An idle window sleeps until something is due; the answer is.
    rt::Wake::After(std::max(seconds, 0.0f), true);
}

// Works in two passes: ready tasks are first moved out of the queue, then run. A task may call
// After, which would invalidate the iterators if the queue were still being walked.
void DesktopQueue::Pump() {
    const double now = rt::Time::UnscaledTimeAsDouble();
    const long long frame = rt::Time::FrameCount();
    // Answers may ask for more answers; those wait for a later pass.
    std::deque<Queue::Task> due;
    for (auto it = Q().tasks.begin(); it != Q().tasks.end();) {
        if (it->due <= now && it->notBeforeFrame <= frame) {
            due.push_back(std::move(*it));
            it = Q().tasks.erase(it);
        } else {
            ++it;
        }
    }
    // Tasks ready in the same pass run in the order they were queued, not by due time.
    for (auto& t : due) t.fn();
    // -1 means that no task is left and no wake is needed. With now at 10 and tasks due at 10.5
    // and 12, the wake is set for 0.5 seconds. Tasks queued by the answers just run are counted
    // too.
    double next = -1;
    for (const auto& t : Q().tasks) next = next < 0 ? t.due : std::min(next, t.due);
    if (next >= 0) rt::Wake::After(std::max(0.0, next - now), true);
}

size_t DesktopQueue::Pending() { return Q().tasks.size(); }
// Drops the tasks without running them, so their callers get no answer.
void DesktopQueue::Clear() { Q().tasks.clear(); }

// Holds the hooks a user interface fills in. Each may be empty, so the services test one before
// calling it and otherwise follow the script or the log.
DesktopSheets& DesktopSheets::Current() {
    static DesktopSheets s;
    return s;
}

// ---- ads

void DesktopAds::LoadInterstitial() {
    // Even a load without delay takes effect only in a later frame, so code that checks right
    // after loading still finds nothing.
    DesktopQueue::After(0, [this] { m_interstitialLoaded = true; });
}

void DesktopAds::ShowInterstitial() {
    // Showing uses up the loaded ad, whatever the outcome; another LoadInterstitial is needed
    // before the next one.
    m_interstitialLoaded = false;
    // Looks up the listener when the answer runs, not when the ad is shown, so one removed in the
    // meantime is not called.
    const auto closed = [this] {
        if (AdListener* l = Listener()) l->OnInterstitialAdClosed();
    };
    if (m_script->interactive && DesktopSheets::Current().interstitial) {
        // The sheet's close call only queues the answer. The listener is therefore not called from
        // inside the sheet's own code.
        DesktopSheets::Current().interstitial([closed] { DesktopQueue::After(0, closed); });
        return;
    }
    // Only the exact text "failed" makes the show fail; any other outcome closes the ad normally.
    const bool fails = m_script->interstitialOutcome == "failed";
    DesktopQueue::After(m_script->adSeconds, [this, fails, closed] {
        if (!fails) return closed();
        if (AdListener* l = Listener()) l->OnInterstitialAdShowFailed({509, "Show failed (scripted)"});
    });
}

void DesktopAds::ShowRewardedVideo() {
    // "rewarded" comes before "closed", in the same frame, as the SDK sends them.
    const auto finish = [this](bool watched) {
        AdListener* l = Listener();
        if (!l) return;
        if (watched) l->OnRewardedVideoAdRewarded("DefaultRewardedVideo");
        l->OnRewardedVideoAdClosed();
    };
    if (m_script->interactive && DesktopSheets::Current().rewarded) {
        DesktopSheets::Current().rewarded([finish](bool watched) { DesktopQueue::After(0, [finish, watched] { finish(watched); }); });
        return;
    }
    const std::string outcome = m_script->rewardedOutcome;
    DesktopQueue::After(m_script->adSeconds, [this, finish, outcome] {
        // "watched" gives the reward and then closed, "failed" gives only the show failure, and
        // any other text gives closed without a reward.
        if (outcome != "failed") return finish(outcome == "watched");
        if (AdListener* l = Listener()) l->OnRewardedVideoAdShowFailed({520, "Show failed (scripted)"});
    });
}

void DesktopAds::LoadBanner(BannerPosition position) {
    // Success and failure are both reported from the queue, so a caller can finish its own set-up
    // before either arrives.
    DesktopQueue::After(0, [this] {
        AdListener* l = Listener();
        if (!l) return;
        if (m_script->bannerLoads) l->OnBannerAdLoaded();
        else l->OnBannerAdLoadFailed({606, "No fill (scripted)"});
    });
}

// Display, hide and destroy all end here and differ only in the flag. The state is remembered even
// when no sheet is there to draw the strip.
void DesktopAds::ShowBannerStrip(bool visible) {
    m_bannerShown = visible;
    if (DesktopSheets::Current().banner) DesktopSheets::Current().banner(visible);
}

void DesktopAds::DisplayBanner() { ShowBannerStrip(true); }
void DesktopAds::HideBanner() { ShowBannerStrip(false); }
void DesktopAds::DestroyBanner() { ShowBannerStrip(false); }

// ---- store

std::filesystem::path DesktopStore::File() { return rt::Paths::PersistentDataFolder() / "store.json"; }

// Reads what WriteStored wrote and tolerates damage piece by piece: a faulty record or list is
// left out and the rest is kept. What was left out is gone from the file after the next Save.
DesktopStore::Stored DesktopStore::ParseStored(std::string_view text) {
    Stored s;
    if (text.empty()) return s;
    const Json doc = rt::ParseJsonShallow(text);
    if (!doc.is_object()) {
        Log::Error("Store: store.json is not a JSON object; starting empty");
        return s;
    }
    const auto records = [&doc](const char* key, std::vector<Record>& out) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return;
        for (const auto& r : *it) {
            if (!r.is_object()) continue;
            const auto p = r.find("product"), t = r.find("transaction");
            // Both texts are needed, since a record is matched by product and transaction
            // together.
            if (p == r.end() || !p->is_string() || t == r.end() || !t->is_string()) continue;
            out.push_back({p->get<std::string>(), t->get<std::string>()});
        }
    };
    records("owned", s.owned);
    records("pending", s.pending);
    // Zero, negative or non-integer values are refused and the default counter stays.
    if (const auto n = doc.find("next"); n != doc.end() && n->is_number_integer() && n->get<int64_t>() > 0) s.next = n->get<int64_t>();
    return s;
}

std::string DesktopStore::WriteStored(const Stored& stored) {
    const auto list = [](const std::vector<Record>& records) {
        // Begins as an explicit array, so that an empty list is written as [] and not as null.
        Json a = Json::array();
        for (const auto& r : records) a.push_back({{"product", r.product}, {"transaction", r.transaction}});
        return a;
    };
    return Dump({{"owned", list(stored.owned)}, {"pending", list(stored.pending)}, {"next", stored.next}});
}

// Rewrites the whole file from m_stored, so call it after each change that must outlive a quit.
void DesktopStore::Save() const { WriteFileAtomic(File(), WriteStored(m_stored)); }

// Compares the full id, case included, and returns null for an unknown one. Before Initialize has
// answered the list is empty, so nothing is found.
std::shared_ptr<StoreProduct> DesktopStore::Find(std::string_view id) const {
    for (const auto& p : m_products)
        if (p->definitionId == id) return p;
    return nullptr;
}

// Reads the stored purchases at once but builds the product list only when the queued answer runs.
// The listener must stay alive until it calls Detach.
void DesktopStore::Initialize(StoreListener* listener, std::vector<ProductDefinition> products) {
    m_listener = listener;
    m_stored = ParseStored(ReadStoredFile(File()));
    DesktopQueue::After(m_script->storeSeconds, [this, products = std::move(products)] {
        // The listener may have detached while the answer was waiting.
        if (!m_listener) return;
        if (m_script->storeStart != "ok") {
            using R = InitializationFailureReason;
            // A start text that matches none of these three names is reported as
            // PurchasingUnavailable.
            const auto reason = ReasonByName(m_script->storeStart, {R::PurchasingUnavailable, R::NoProductsAvailable, R::AppNotKnown});
            m_listener->OnInitializeFailed(reason.value_or(R::PurchasingUnavailable));
            return;
        }
        // Initialize may run again. Products handed out earlier stay alive through their shared
        // pointers but are no longer the ones Find returns.
        m_products.clear();
        for (const ProductDefinition& d : products) {
            auto p = std::make_shared<StoreProduct>();
            p->definitionId = d.id;
            p->type = d.type;
            const auto price = m_script->prices.find(d.id);
            p->localizedPriceString = price != m_script->prices.end() ? price->second : "$0.99";
            // Ownership shows as a receipt on the product. Consumables start without one, even if
            // the file lists them as owned.
            for (const Record& r : m_stored.owned)
                if (r.product == d.id && d.type == ProductType::NonConsumable) {
                    p->receipt = "desktop-receipt:" + r.transaction;
                    p->transactionID = r.transaction;
                }
            m_products.push_back(std::move(p));
        }
        // The listener must hear of the start before the pending purchases are handed over. That
        // loop walks a copy, because Deliver can erase from the pending list.
        m_listener->OnInitialized();
        // What was bought but not confirmed before the last quit comes again.
        for (const Record& r : std::vector<Record>(m_stored.pending)) Deliver(r);
    });
}

// Compares first, so an old listener that detaches late does not cut off the one that replaced it.
void DesktopStore::Detach(const StoreListener* listener) {
    if (m_listener == listener) m_listener = nullptr;
}

// Hands one purchase to the game, for new purchases, pending ones and restores alike. The record
// must not refer to an element of m_stored, because Finish changes those lists while it still
// reads the record.
void DesktopStore::Deliver(const Record& record) {
    const auto product = Find(record.product);
    // Without a listener or a known product, the record stays in its list and can be handed over
    // at a later start.
    if (!m_listener || !product) return;
    // The product holds the purchase's receipt while the game processes it, as a store's does.
    const std::string ownReceipt = product->receipt, ownTransaction = product->transactionID;
    product->transactionID = record.transaction;
    product->receipt = "desktop-receipt:" + record.transaction;
    // The listener gets a copy of the product as it stands with this receipt, detached from later
    // changes to the shared one.
    const StoreProduct handed = *product;
    // Any result but Complete leaves the record pending and its transaction on the product, which
    // is what ConfirmPendingPurchase later matches against.
    if (m_listener->ProcessPurchase(handed) == PurchaseProcessingResult::Complete) {
        Finish(record);
        // A finished consumable gets back the receipt it had before, so it does not look owned. A
        // non-consumable keeps the receipt, which Finish has just set.
        if (product->type != ProductType::NonConsumable) {
            product->receipt = ownReceipt;
            product->transactionID = ownTransaction;
        }
    }
}

// Closes a purchase: the record leaves the pending list, and a non-consumable enters the owned
// list. A consumable leaves no trace in the file once it is finished.
void DesktopStore::Finish(const Record& record) {
    std::erase(m_stored.pending, record);
    const auto product = Find(record.product);
    if (product && product->type == ProductType::NonConsumable) {
        // One entry per product is enough. A restore brings back a record that is already here,
        // and without this test each restore would add it again.
        if (std::find_if(m_stored.owned.begin(), m_stored.owned.end(), [&](const Record& r) { return r.product == record.product; }) ==
            m_stored.owned.end())
            m_stored.owned.push_back(record);
        product->receipt = "desktop-receipt:" + record.transaction;
        product->transactionID = record.transaction;
    }
    Save();
}

void DesktopStore::ConfirmPendingPurchase(const StoreProduct& product) {
    // Walks a copy because Finish erases from the pending list. Id and transaction must both
    // match, so confirming twice does nothing the second time.
    for (const Record& r : std::vector<Record>(m_stored.pending))
        if (r.product == product.definitionId && r.transaction == product.transactionID) Finish(r);
}

// Ends in either OnPurchaseFailed or a delivered record, both from the queue. A null product is
// ignored without an answer.
void DesktopStore::InitiatePurchase(const std::shared_ptr<StoreProduct>& product) {
    if (!product) return;
    // Keeps the id and not the product, because the list may be rebuilt before the answer runs;
    // Find then gets the current one.
    const std::string id = product->definitionId;
    const auto answer = [this, id](bool buy, const std::string& outcome) {
        const auto p = Find(id);
        if (!m_listener || !p) return;
        using R = PurchaseFailureReason;
        // Here buy is false only when the user declined in the sheet, which is reported as
        // UserCancelled. A scripted outcome other than "ok" is looked up by name and becomes
        // Unknown if no reason matches.
        if (!buy || outcome != "ok") {
            const auto reason = buy ? ReasonByName(outcome, {R::PurchasingUnavailable, R::ExistingPurchasePending, R::ProductUnavailable,
                                                            R::SignatureInvalid, R::UserCancelled, R::PaymentDeclined,
                                                            R::DuplicateTransaction, R::Unknown})
                                    : std::optional<R>(R::UserCancelled);
            m_listener->OnPurchaseFailed(*p, reason.value_or(R::Unknown));
            return;
        }
        // Kept as unconfirmed first: a quit from here on hands it over again at the next start.
        const Record record{id, "desktop-" + std::to_string(m_stored.next++)};
        // With the counter at 7, the record is "desktop-7" and 8 is saved along with it, so a
        // restart does not give the same number again.
        m_stored.pending.push_back(record);
        Save();
        Deliver(record);
    };
    if (m_script->interactive && DesktopSheets::Current().store) {
        // The sheet decides only between buying and declining; the scripted purchase outcome is
        // not used on this path.
        DesktopSheets::Current().store(id, product->localizedPriceString, [answer](bool buy) {
            DesktopQueue::After(0, [answer, buy] { answer(buy, "ok"); });
        });
        return;
    }
    DesktopQueue::After(m_script->storeSeconds, [answer, outcome = m_script->purchaseOutcome] { answer(true, outcome); });
}

// Sends each owned record through Deliver, so the game sees a restore as ordinary purchases. The
// callback comes after the last of them and reports true even if nothing was owned.
void DesktopStore::RestoreTransactions(std::function<void(bool)> callback) {
    DesktopQueue::After(m_script->storeSeconds, [this, callback = std::move(callback)] {
        for (const Record& r : std::vector<Record>(m_stored.owned)) Deliver(r);
        if (callback) callback(true);
    });
}

// ---- game service

std::filesystem::path DesktopGameService::File() { return rt::Paths::PersistentDataFolder() / "game_service.json"; }

// Loads the saved state straight away, so the last sign-in and the earlier results are there
// before Authenticate is called.
DesktopGameService::DesktopGameService(std::shared_ptr<const ServiceScript> script)
    : m_script(std::move(script)), m_stored(ParseStored(ReadStoredFile(File()))) {}

// Each of the three parts is checked by itself, so a damaged one falls back to its default without
// losing the others. Entries with an empty id or a value of the wrong kind are skipped.
DesktopGameService::Stored DesktopGameService::ParseStored(std::string_view text) {
    Stored s;
    if (text.empty()) return s;
    const Json doc = rt::ParseJsonShallow(text);
    if (!doc.is_object()) {
        Log::Error("Game service: game_service.json is not a JSON object; starting signed out");
        return s;
    }
    if (const auto v = doc.find("signedIn"); v != doc.end() && v->is_boolean()) s.signedIn = v->get<bool>();
    if (const auto a = doc.find("achievements"); a != doc.end() && a->is_object())
        for (const auto& [id, done] : a->items())
            if (done.is_boolean() && !id.empty()) s.achievements[id] = done.get<bool>();
    if (const auto b = doc.find("scores"); b != doc.end() && b->is_object())
        for (const auto& [id, score] : b->items())
            if (score.is_number_integer() && !id.empty()) s.scores[id] = score.get<int64_t>();
    return s;
}

std::string DesktopGameService::WriteStored(const Stored& stored) {
    return Dump({{"signedIn", stored.signedIn}, {"achievements", stored.achievements}, {"scores", stored.scores}});
}

void DesktopGameService::Save() const { WriteFileAtomic(File(), WriteStored(m_stored)); }

// Stores the result before telling the caller, and a failed attempt also saves the player as
// signed out. m_asked is cleared by the call whichever path follows, so one request opens at most
// one sheet.
void DesktopGameService::Authenticate(std::function<void(bool)> callback) {
    const auto answer = [this, callback](bool success) {
        m_stored.signedIn = success;
        Save();
        if (callback) callback(success);
    };
    // Silent at start; a sheet only when the player asked to sign in.
    if (std::exchange(m_asked, false) && m_script->interactive && DesktopSheets::Current().signIn) {
        DesktopSheets::Current().signIn([answer](bool ok) { DesktopQueue::After(0, [answer, ok] { answer(ok); }); });
        return;
    }
    // Without a sheet the script's signIn value is the answer, after its configured delay.
    DesktopQueue::After(m_script->gameServiceSeconds, [answer, ok = m_script->signIn] { answer(ok); });
}

// Achievements and scores are kept and can be loaded again after the next sign-in.
void DesktopGameService::SignOut() {
    m_stored.signedIn = false;
    Save();
}

// Tells two cases apart: no value means signed out, an empty list means signed in with nothing
// recorded. The sign-in state is read when the answer runs, not when the call is made.
void DesktopGameService::LoadAchievements(std::function<void(std::optional<std::vector<AchievementEntry>>)> callback) {
    DesktopQueue::After(0, [this, callback = std::move(callback)] {
        if (!callback) return;
        if (!m_stored.signedIn) return callback(std::nullopt);
        std::vector<AchievementEntry> list;
        for (const auto& [id, done] : m_stored.achievements) list.push_back({id, done});
        callback(list);
    });
}

void DesktopGameService::ReportProgress(std::string_view id, double percent, std::function<void(bool)> callback) {
    if (!m_stored.signedIn) return;
    // The lookup creates a missing entry as not done, so partial progress already puts the
    // achievement in the list.
    bool& done = m_stored.achievements[std::string(id)];
    // An achievement stays done once reached: 50 leaves it open, 100 completes it, and a later 20
    // changes nothing. The percentage itself is not stored.
    done = done || percent >= 100.0;
    Save();
}

void DesktopGameService::ReportScore(int64_t score, std::string_view boardId, std::function<void(bool)> callback) {
    if (!m_stored.signedIn) return;
    // Keeps the best score of each board. A first 500 is stored as it is, a following 300 is
    // ignored, and 800 replaces it.
    auto [it, added] = m_stored.scores.emplace(std::string(boardId), score);
    if (!added && score > it->second) it->second = score;
    Save();
}

// Both screens show the same board with achievements and scores together, whether or not the
// player is signed in. Without a sheet the stored state goes to the log as JSON.
void DesktopGameService::ShowBoard() const {
    std::vector<AchievementEntry> list;
    for (const auto& [id, done] : m_stored.achievements) list.push_back({id, done});
    if (DesktopSheets::Current().board) DesktopSheets::Current().board(list, m_stored.scores);
    else Log::Info("Game service: " + WriteStored(m_stored));
}

void DesktopGameService::ShowAchievementsUI() { ShowBoard(); }
void DesktopGameService::ShowLeaderboardUI() { ShowBoard(); }

// ---- reminders

std::filesystem::path DesktopNotifications::File() { return rt::Paths::PersistentDataFolder() / "notifications.jsonl"; }

// Only records the channel in the log; registering the same id again adds another line.
void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    AppendLine(File(), {{"time", Stamp(rt::Clock::Now())},
                        {"action", "channel"},
                        {"id", channel.id},
                        {"name", channel.name},
                        {"description", channel.description},
                        {"importance", static_cast<int>(channel.importance)}});
}

// Nothing is displayed at the fire time. The line holds both the moment of the call and the
// planned moment, so the schedule can be checked from the file.
void DesktopNotifications::SendNotification(const LocalNotification& n, std::string_view channelId, int32_t id) {
    AppendLine(File(), {{"time", Stamp(rt::Clock::Now())},
                        {"action", "schedule"},
                        {"id", id},
                        {"channel", std::string(channelId)},
                        {"title", n.title},
                        {"text", n.text},
                        {"fire", Stamp(n.fireTime)},
                        {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon}});
}

// Earlier schedule lines stay in the file, so a reader has to treat those above this line as
// cancelled.
void DesktopNotifications::CancelAllNotifications() {
    AppendLine(File(), {{"time", Stamp(rt::Clock::Now())}, {"action", "cancel_all"}});
}

// ---- share

void DesktopShare::Share(const ShareRequest& request, std::function<void(bool)> callback) {
    // Keeps the whole request, while the log shows only the title and the image's file name.
    m_last = request;
    Log::Info("Share: \"" + request.title + "\" " + request.imagePath.filename().string());
    if (DesktopSheets::Current().share) {
        // The callback gets true when the sheet reports back, and it is queued so that it does not
        // run inside the sheet's code.
        DesktopSheets::Current().share(request, [callback] {
            if (callback) DesktopQueue::After(0, [callback] { callback(true); });
        });
        return;
    }
    if (callback) DesktopQueue::After(0, [callback] { callback(true); });
}

// ---- installation

void InstallDesktopServices(rt::Engine& engine, ServiceScript script) {
    // The ads, store and game service share this one read-only script, which lives as long as any
    // of them holds it.
    auto shared = std::make_shared<const ServiceScript>(std::move(script));
    AdService::Install(std::make_unique<DesktopAds>(shared));
    StoreService::Install(std::make_unique<DesktopStore>(shared));
    GameServiceClient::Install(std::make_unique<DesktopGameService>(shared));
    NotificationService::Install(std::make_unique<DesktopNotifications>());
    ShareService::Install(std::make_unique<DesktopShare>());
    DesktopQueue::Attach(engine);
}

// The order matters: pumping stops and the waiting answers are dropped before the services they
// point to are replaced. A later pump could otherwise call into a service that is gone.
void UninstallDesktopServices() {
    DesktopQueue::Detach();
    DesktopQueue::Clear();
    AdService::Install(nullptr);
    StoreService::Install(nullptr);
    GameServiceClient::Install(nullptr);
    NotificationService::Install(nullptr);
    ShareService::Install(nullptr);
}

}  // namespace Kestu::Sys
