// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/texts.h"

#include "window/catalogue.h"

namespace {

// The strings are matched to the fields of LanguageTexts and to MessageId by position alone, so an
// entry added or moved here must move in the enum and in the other language too. RangeMessage(2)
// gives 5, for example, which is the sixth message, "da 1 à 2". A string left out at the end would
// still compile and leave an empty text.
constexpr LanguageTexts kPortuguese{
    u"Começar",
    u"Teste",
    u"Sair",
    u"Língua",
    u"Sobre...",
    u"&Som",
    {
        u"Adivinhe a frequência:",
        u"Escolha pelo menos um tom primeiro!",
        u"Erro na abertura de ficheiros \"wave\"!",
        u"Modo de teste: Escolha uma frequência",
        u"Prima o botão \"Começar\"",
        u"Frequências válidas: da 1 à 2",
        u"Frequências válidas: da 1 à 3",
        u"Frequências válidas: da 1 à 4",
        u"Frequências válidas: da 1 à 5",
        u"Frequências válidas: da 1 à 6",
        u"Prima \"Começar\" primeiro!",
        u"Certo! Prima \"Começar\" para ouvir a próxima frequência...",
        u"Não há saída de som: o som não pode ser tocado!",
        u"A saída de som recusa o formato deste ficheiro!",
        u"A escolha do som vale até fechar o Audelo: não pôde ser guardada em",
        u"O som não foi mudado: não se pode ler a pasta",
        u"Continua sem som: a saída de som não pode tocar",
        u"O tempo de resposta vale até fechar o Audelo: não pôde ser guardado em",
    },
};

// Same order as the Portuguese table. The texts for a choice not saved or a sound not changed end
// without punctuation because the caller adds a line break and the path after them.
constexpr LanguageTexts kEnglish{
    u"Start",
    u"Test",
    u"Exit",
    u"Language",
    u"About...",
    u"&Sound",
    {
        u"Guess the frequency:",
        u"Choose at least one tone first!",
        u"Error opening wave files!",
        u"Test mode: Choose a frequency",
        u"Press \"Start\" button",
        u"Valid frequencies: 1 to 2",
        u"Valid frequencies: 1 to 3",
        u"Valid frequencies: 1 to 4",
        u"Valid frequencies: 1 to 5",
        u"Valid frequencies: 1 to 6",
        u"Press \"Start\" first!",
        u"Right! Press \"Start\" to hear a new frequency...",
        u"No sound output: the sound cannot be played!",
        u"The sound output refuses this file's format!",
        u"The choice of sound holds until Audelo closes: it could not be saved in",
        u"The sound was not changed: this folder cannot be read",
        u"Still no sound: the sound output cannot play",
        u"The answer time holds until Audelo closes: it could not be saved in",
    },
};

} // namespace

// The tables are constants that live as long as the program, so the pointer and views taken from
// it stay valid, as TextRef needs when it shares their storage.
const LanguageTexts* TextsOfLanguage(int language) {
    switch (language) {
    case LangPortuguese:
        return &kPortuguese;
    case LangEnglish:
        return &kEnglish;
    default:
        // Null for an unknown language, so a value from outside has to be checked before the
        // result is used.
        return nullptr;
    }
}

QLocale LocaleOfLanguage(int language) {
    // Any value but LangPortuguese gives the English locale, where TextsOfLanguage would give
    // null.
    QLocale locale = language == LangPortuguese ? QLocale(QLocale::Portuguese, QLocale::Portugal)
                                                : QLocale(QLocale::English, QLocale::UnitedStates);
    // Without this option 1234.5 would be written with a separator between the thousands in
    // English, as "1,234.5"; with it the text is "1234.5", or "1234,5" in Portuguese.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

std::u16string_view ToneName(int language, int group) {
    // The index is not checked here: group must be a valid position in kToneGroups, counted from
    // 0.
    const ToneGroup& tone = kToneGroups[group];
    return language == LangPortuguese ? tone.portugueseName : tone.englishName;
}
