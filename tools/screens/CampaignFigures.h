// The figures of a campaign a player reads off its screens, taken from its records: the date,
// the player's nation and treasury, each castle's owner, persons, generals, armies and six stores,
// and each world army's place and soldiers. Two states of one campaign (as it was saved and as it
// was loaded back) are compared figure by figure.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CCampaignData;

namespace screens {

class CCampaignFigures {
 public:
  CCampaignFigures() = default;
  explicit CCampaignFigures(const CCampaignData& campaign);

  // One line per figure that differs ("castle 3 store 2 reads 408 / 500, was 410 / 500"), one
  // per figure that only one of the two has.
  std::vector<std::string> DifferencesFrom(const CCampaignFigures& before) const;
  bool IsEmpty() const { return m_figures.empty(); }

 private:
  void Add(std::string name, std::string value);

  // In the order taken: name, value.
  std::vector<std::pair<std::string, std::string>> m_figures;
};

}  // namespace screens
