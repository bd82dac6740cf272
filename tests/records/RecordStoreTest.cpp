// The store of listed records: a refill from the folder with the search
// switches, marks carried over by path, records that outlive a refill in
// the hands of whoever holds them, and the observers told of each change.
#include "records/RecordStore.h"

#include "records/RecordBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using records::CECGContentsData;
using records::CRecordStore;

// Every one of the six search switches is on, so no class of record is filtered out.
constexpr std::array<bool, records::kSearchSwitchCount> kAll{true, true, true, true, true, true};

// Keeps each notification as text, in order, so a test can compare the whole sequence at once.
class Recorder : public records::IRecordObserver {
public:
    void RecordsReplaced() override { events.push_back("replaced"); }
    void RecordChanged(const CECGContentsData& record) override {
        events.push_back("changed " + record.GetFileName());
    }
    std::vector<std::string> events;
};

// Returns the names in the store's own order, unsorted, so any change of order shows.
std::vector<std::string> Names(const CRecordStore& store) {
    std::vector<std::string> names;
    for (const records::RecordRef& record : store.Records())
        names.push_back(record->GetFileName());
    return names;
}

class RecordStoreTest : public ::testing::Test {
protected:
    // Saved as every save is: a new file renamed into place.
    void Add(const std::string& name) {
        // 125 samples of 2048. Renaming a fresh file into place is what makes a later Add under
        // the same name count as a new save.
        const std::vector<std::uint16_t> samples(125, 2048);
        const std::string file = folder.Write(".new", records::BuildRecordFile({}, samples, true));
        std::filesystem::rename(file, folder.File(name));
    }

    testsupport::TempFolder folder;
    CRecordStore store;
    Recorder views;
};

TEST_F(RecordStoreTest, ARefillListsTheFolderAndKeepsMarksByPath) {
    Add("d2401010000_0001.ecg");
    Add("d2401010001_0002.ecg");
    // Named like a record but not one, so the refill leaves it out and Count is 2.
    folder.Write("d2401010002_0003.ecg", "not a record");
    store.Attach(views);
    store.Refill(folder.Path(), kAll);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_FALSE(store.AnyMarked());

    const records::RecordRef marked = store.Records()[1];
    // Toggling a mark tells the observers which record changed.
    store.ToggleMark(*marked);
    EXPECT_TRUE(store.AnyMarked());
    EXPECT_EQ(views.events.back(), "changed " + marked->GetFileName());

    Add("d2401010003_0004.ecg");
    // The mark follows the path rather than the object, so exactly one record in the new list is
    // still checked.
    store.Refill(folder.Path(), kAll);
    EXPECT_EQ(store.Count(), 3);
    int marks = 0;
    for (const records::RecordRef& record : store.Records()) {
        if (record->IsChecked()) {
            ++marks;
            EXPECT_EQ(record->GetPath(), marked->GetPath());
        }
    }
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(views.events, (std::vector<std::string>{
                                "replaced", "changed " + marked->GetFileName(), "replaced"}));

    // An empty path empties the list.
    store.Refill("", kAll);
    EXPECT_EQ(store.Count(), 0);
}

TEST_F(RecordStoreTest, ASwitchedOffClassIsNotListed) {
    Add("d2401010000_0001.ecg"); // no irregularity, the first switch
    const std::array<bool, records::kSearchSwitchCount> fastOnly{false, false, true,
                                                                 false, false, false};
    // With only the third switch on, the record without irregularity is not listed; turning every
    // switch on brings it back.
    store.Refill(folder.Path(), fastOnly);
    EXPECT_EQ(store.Count(), 0);
    store.Refill(folder.Path(), kAll);
    EXPECT_EQ(Names(store), std::vector<std::string>{"d2401010000_0001.ecg"});
}

TEST_F(RecordStoreTest, ARecordHeldElsewhereOutlivesTheRefill) {
    Add("d2401010000_0001.ecg");
    store.Refill(folder.Path(), kAll);
    const records::RecordRef held = store.Records().front();
    // Find maps the raw pointer back to the shared reference that the store holds.
    EXPECT_EQ(store.Find(held.get()), held);

    store.Refill(folder.Path(), kAll);
    EXPECT_EQ(store.Records().front(), held) << "an unchanged file keeps its record";

    // The file is saved anew: the list takes a new record, the old one
    // stays whole for its holder.
    Add("d2401010000_0001.ecg");
    // After the rename over the old file, the refill takes a new record: Find no longer knows the
    // old pointer, while the holder's record keeps its name and samples.
    store.Refill(folder.Path(), kAll);
    EXPECT_NE(store.Records().front(), held);
    EXPECT_EQ(store.Find(held.get()), nullptr);
    EXPECT_EQ(held->GetFileName(), "d2401010000_0001.ecg");
    EXPECT_EQ(held->GetSampleCount(), 125);
}

TEST_F(RecordStoreTest, TheSearchSwitchesApplyWithoutGoingToTheFolder) {
    Add("d2401010000_0001.ecg");
    store.Attach(views);
    store.Refill(folder.Path(), kAll);
    // With the folder gone, anything listed afterwards can only come from records the store
    // already holds.
    std::filesystem::remove_all(folder.Path());
    const std::array<bool, records::kSearchSwitchCount> fastOnly{false, false, true,
                                                                 false, false, false};
    store.Filter(fastOnly);
    EXPECT_EQ(store.Count(), 0);
    store.Filter(kAll);
    EXPECT_EQ(Names(store), std::vector<std::string>{"d2401010000_0001.ecg"});
    // The refill and each Filter send one replaced event, three in all.
    EXPECT_EQ(views.events, (std::vector<std::string>{"replaced", "replaced", "replaced"}));
}

TEST_F(RecordStoreTest, TheNextRunTakesTheSummariesFromTheCache) {
    // The cache's parent folders do not exist yet; saving creates them.
    const std::string cache = folder.File("cache/rhythmora/summaries.cache");
    Add("d2401010000_0001.ecg");
    Add("d2401010001_0002.ecg");
    store.SetSummaryCache(cache);
    store.Refill(folder.Path(), kAll);
    EXPECT_FALSE(std::filesystem::exists(cache)) << "written only when asked";
    ASSERT_TRUE(store.SaveSummaryCache());
    ASSERT_TRUE(std::filesystem::exists(cache));
    const std::string written = testsupport::ReadFile(cache);

    CRecordStore next;
    next.SetSummaryCache(cache);
    next.Refill(folder.Path(), kAll);
    // The second store takes its summaries from the cache, and saving again writes identical
    // bytes.
    ASSERT_TRUE(next.SaveSummaryCache());
    EXPECT_EQ(Names(next), Names(store));
    EXPECT_EQ(testsupport::ReadFile(cache), written) << "nothing changed, nothing written";

    // A damaged cache is no cache: the folder is read, the cache written anew.
    testsupport::WriteFile(cache, "damaged");
    CRecordStore third;
    third.SetSummaryCache(cache);
    third.Refill(folder.Path(), kAll);
    ASSERT_TRUE(third.SaveSummaryCache());
    EXPECT_EQ(Names(third), Names(store));
    // The rebuilt cache has the same size as the first, since it describes the same two records.
    EXPECT_EQ(testsupport::ReadFile(cache).size(), written.size());
}

TEST_F(RecordStoreTest, AnObserverMayDetachWhileItIsTold) {
    class Leaver : public records::IRecordObserver {
    public:
        explicit Leaver(CRecordStore& store) : m_store(store) {}
        void RecordsReplaced() override {
            ++told;
            // Even while this observer detaches itself during the notification, the views attached
            // after it still get the event, as the expected list shows.
            m_store.Detach(*this);
        }
        void RecordChanged(const CECGContentsData&) override {}
        int told = 0;

    private:
        CRecordStore& m_store;
    };
    Leaver leaver(store);
    store.Attach(leaver);
    store.Attach(views);
    // A second Attach of the same observer adds nothing: views hears each refill once.
    store.Attach(views);
    store.Refill(folder.Path(), kAll);
    // Refilling from a folder with no records still sends replaced.
    store.Refill(folder.Path(), kAll);
    EXPECT_EQ(leaver.told, 1);
    EXPECT_EQ(views.events, (std::vector<std::string>{"replaced", "replaced"}));
    // One Detach is enough to stop every later event, despite the two Attach calls.
    store.Detach(views);
    store.Refill(folder.Path(), kAll);
    EXPECT_EQ(views.events.size(), 2u);
}

} // namespace
