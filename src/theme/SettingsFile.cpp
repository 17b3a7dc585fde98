/*
 * Reads and rewrites the per-user settings as a property-file XML document. read takes a fresh
 * snapshot of the file. update holds a process-wide lock, re-reads the file, lets the caller edit
 * that snapshot, writes every key as a VALUE element, and swaps the file in through a temporary
 * file. Nothing is cached between calls, so each writer starts from what the file holds at that
 * moment.
 */
#include "SettingsFile.h"

#include "Theme.h"
#include "plugin/UntrustedXml.h"

namespace vantrel
{
namespace
{
// The framework's property-file vocabulary, so either side reads what the other wrote.
constexpr auto fileTag = "PROPERTIES";
constexpr auto valueTag = "VALUE";
constexpr auto nameAttribute = "name";
constexpr auto valueAttribute = "val";

// Writers in one process take turns; the file itself is replaced atomically.
juce::CriticalSection& writeLock()
{
    // A function-local static is created on first use, so it exists before any writer needs it,
    // whatever the static initialisation order.
    static juce::CriticalSection lock;
    return lock;
}

juce::PropertySet readFrom (const juce::File& file)
{
    juce::PropertySet properties (false);
    const auto root = parseUntrustedXmlFile (file);
    // A missing, refused or foreign file yields an empty set, and a later update then replaces the
    // file with only the changed keys.
    if (root == nullptr || ! root->hasTagName (fileTag))
        return properties;

    for (const auto* element : root->getChildWithTagNameIterator (valueTag))
    {
        const auto name = element->getStringAttribute (nameAttribute);
        // Entries without a name are dropped.
        if (name.isEmpty())
            continue;
        // A val attribute wins. Otherwise an element child is kept as single-line XML text.
        if (element->hasAttribute (valueAttribute))
            properties.setValue (name, element->getStringAttribute (valueAttribute));
        else if (const auto* child = element->getFirstChildElement())
            properties.setValue (name, child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    }
    return properties;
}
} // namespace

SettingsFile::SettingsFile (juce::File fileToUse) : file (std::move (fileToUse)) {}

juce::File SettingsFile::defaultFile()
{
    return makeSettingsFileOptions().getDefaultFile();
}

juce::PropertySet SettingsFile::read() const
{
    const juce::ScopedLock lock (writeLock());
    return readFrom (file);
}

bool SettingsFile::update (const std::function<void (juce::PropertySet&)>& change)
{
    // A default-constructed file means there is no location, so nothing is written.
    if (file == juce::File())
        return false;

    const juce::ScopedLock lock (writeLock());
    auto properties = readFrom (file);
    // The change runs under the lock on the values just read, so two writers in this process
    // cannot interleave their reads and writes.
    change (properties);

    juce::XmlElement document (fileTag);
    const auto& values = properties.getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        auto* element = document.createNewChildElement (valueTag);
        element->setAttribute (nameAttribute, values.getAllKeys()[i]);
        element->setAttribute (valueAttribute, values.getAllValues()[i]);
    }

    if (! file.getParentDirectory().createDirectory())
        return false;
    juce::TemporaryFile temporary (file);
    // Writes to a sibling temporary file and then moves it over the target; if either step fails,
    // the old file stays as it was.
    return document.writeTo (temporary.getFile()) && temporary.overwriteTargetFileWithTemporary();
}

} // namespace vantrel
