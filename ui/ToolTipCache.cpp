#include "ui/ToolTipCache.h"

#include "core/FoundEntry.h"
#include "ui/EntryText.h"

#include <QMetaObject>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// How long a text counts as what the disk holds.
constexpr qint64 kFreshMs = 5000;
// Enough for every tooltip a user looks at in a session; beyond it the
// texts are dropped and made again when asked.
constexpr qsizetype kMostKept = 4096;

} // namespace

// One thread at a time makes the queued texts, so a stuck disk holds one
// thread, not one per hover; it ends when the queue is empty.
struct ToolTipCache::Maker {
    std::mutex lock;
    ToolTipCache* owner = nullptr; // null once the cache is gone
    std::deque<std::function<void(Maker&)>> queue; // run on the maker's thread
    bool running = false;

    static void run(std::shared_ptr<Maker> self)
    {
        for (;;) {
            std::function<void(Maker&)> job;
            {
                std::lock_guard guard(self->lock);
                if (!self->owner || self->queue.empty()) {
                    self->running = false;
                    return;
                }
                job = std::move(self->queue.front());
                self->queue.pop_front();
            }
            job(*self);
        }
    }
};

ToolTipCache::ToolTipCache(QObject* parent)
    : QObject(parent)
    , maker_(std::make_shared<Maker>())
{
    maker_->owner = this;
}

ToolTipCache::~ToolTipCache()
{
    std::lock_guard guard(maker_->lock);
    maker_->owner = nullptr;
    maker_->queue.clear();
}

QString ToolTipCache::text(const Entry& entry, bool withCompanions, ArchiveTarget target)
{
    const QString key = QString::number(int(withCompanions)) + QString::number(int(target))
        + QString::number(int(entry.kind)) + toDisplay(entryLocation(entry));
    if (known_.size() >= kMostKept && !known_.contains(key)) {
        // Only texts no thread is making go: a text under way still arrives.
        for (auto it = known_.begin(); it != known_.end();)
            it = it->making ? std::next(it) : known_.erase(it);
    }
    Known& k = known_[key];
    const bool fresh = k.age.isValid() && k.age.elapsed() < kFreshMs;
    if (!fresh && !k.making) {
        k.making = true;
        std::lock_guard guard(maker_->lock);
        maker_->queue.push_back([entry, withCompanions, target, key](Maker& maker) {
            QString made = entryToolTip(entry, withCompanions, target);
            // Queued while the cache is known to be there; an event still
            // queued when it goes is dropped with it.
            std::lock_guard guard(maker.lock);
            if (ToolTipCache* cache = maker.owner)
                QMetaObject::invokeMethod(
                    cache,
                    [cache, key, made = std::move(made)] {
                        Known& done = cache->known_[key];
                        done.text = made;
                        done.age.start();
                        done.making = false;
                        emit cache->textReady();
                    },
                    Qt::QueuedConnection);
        });
        if (!maker_->running) {
            maker_->running = true;
            std::thread(Maker::run, maker_).detach();
        }
    }
    return k.text.isNull() ? pendingText() : k.text;
}
