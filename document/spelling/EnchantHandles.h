// Owners of Enchant's broker and dictionaries. A dictionary is given back to
// the broker that made it, so it keeps that broker alive.
#pragma once

#include <enchant.h>
#include <memory>
#include <mutex>

namespace EnchantHandles {

using Broker = std::shared_ptr<EnchantBroker>;

// Hunspell sets up and frees tables that all its dictionaries share without
// a lock, so two threads must not load or free dictionaries at once.
inline std::mutex& dictionaryLock()
{
    static std::mutex lock;
    return lock;
}

inline Broker makeBroker()
{
    EnchantBroker* broker = enchant_broker_init();
    return broker ? Broker(broker, enchant_broker_free) : Broker();
}

class DictRelease
{
public:
    explicit DictRelease(Broker broker = {}) : m_broker(std::move(broker)) {}
    void operator()(EnchantDict* dict) const
    {
        const std::lock_guard freeing(dictionaryLock());
        enchant_broker_free_dict(m_broker.get(), dict);
    }

private:
    Broker m_broker;
};

using Dict = std::unique_ptr<EnchantDict, DictRelease>;

} // namespace EnchantHandles
