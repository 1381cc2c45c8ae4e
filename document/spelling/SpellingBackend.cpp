/*
 * Starts one Enchant broker in the constructor and serves every later request from it. A failed
 * start, or a broker without providers, leaves m_broker empty and m_errorFormat set; the other
 * methods only test these two, so a failed backend lists no languages and makes no checkers. The
 * error stays an untranslated format until loadError is called.
 */
#include "SpellingBackend.h"

#include "MessageWording.h"

namespace {

int providerCount(EnchantBroker* broker)
{
    int count = 0;
    enchant_broker_describe(
        broker,
        [](const char*, const char*, const char*, void* data) { ++*static_cast<int*>(data); },
        &count);
    return count;
}

} // namespace

SpellingBackend::SpellingBackend() : m_broker(EnchantHandles::makeBroker())
{
    if (!m_broker) {
        m_errorFormat = QT_TRANSLATE_NOOP("DocumentMessages", "Enchant could not be started");
    } else if (providerCount(m_broker.get()) == 0) {
        m_errorFormat =
            QT_TRANSLATE_NOOP("DocumentMessages", "Enchant found no spelling back end to load");
        m_broker.reset();
    }
}

QString SpellingBackend::loadError() const
{
    if (!m_errorFormat)
        return {};
    return MessageWording::translated(m_errorFormat, {});
}

QStringList SpellingBackend::availableLanguages() const
{
    QStringList tags;
    if (!m_broker)
        return tags;
    enchant_broker_list_dicts(
        m_broker.get(),
        [](const char* tag, const char*, const char*, const char*, void* data) {
            static_cast<QStringList*>(data)->append(QString::fromUtf8(tag));
        },
        &tags);
    tags.sort();
    tags.removeDuplicates();
    return tags;
}

std::unique_ptr<SpellChecker> SpellingBackend::checker(const QString& language) const
{
    if (!m_broker || language.isEmpty())
        return nullptr;
    const QByteArray tag = language.toUtf8();
    EnchantDict* dict = nullptr;
    {
        // Held for the request alone: the mutex is not recursive, and DictRelease takes it too
        // when it frees a dictionary.
        const std::lock_guard loading(EnchantHandles::dictionaryLock());
        dict = enchant_broker_request_dict(m_broker.get(), tag.constData());
    }
    if (!dict)
        return nullptr;
    // The deleter's copy of the broker lets the checker outlive this object.
    return std::make_unique<SpellChecker>(
        EnchantHandles::Dict(dict, EnchantHandles::DictRelease(m_broker)), language);
}
