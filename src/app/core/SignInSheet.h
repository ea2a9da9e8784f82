// The desktop's account question of a sign-in: a sheet drawn in the app's
// own UI tree (below the alert) with the provider's name, a text field for
// the e-mail and the buttons OK and Cancel. A tap, Return in the field, or
// a script's answer (Answer, Cancel, Fail) answers it once.
#pragma once

#include <string>

#include "engine/scene/Handle.h"
#include "platform/signin/AccountChooser.h"

namespace engine {
class GameObject;
class Host;
class InputField;
}  // namespace engine

namespace vestiqora {

class SignInSheet final : public platform::AccountChooser {
public:
    static constexpr int kSortingOrder = 29000;
    static constexpr int32_t kTitle = 138;
    static constexpr int32_t kPlaceholder = 139;
    static constexpr int32_t kCancel = 140;

    SignInSheet(engine::Host& host, std::string fontName);
    ~SignInSheet() override;

    void Choose(std::string provider, Callback answer) override;

    // Signs in with email: false (the sheet stays open) when none is open
    // or email is not an address.
    bool Answer(const std::string& email);
    // The OK button: the field's text.
    bool Submit();
    bool Cancel();
    bool Fail();

    bool IsOpen() const { return open; }
    const std::string& Provider() const { return provider; }
    engine::InputField* Field() const;

    // One '@' with text on both sides, no spaces or control characters.
    static bool IsEmailAddress(const std::string& text);

private:
    void Build();
    void Close(platform::ChooserAnswer answer);

    engine::Host& host;
    std::string fontName;
    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::InputField> field;
    bool open = false;
    std::string provider;
    Callback callback;
};

}  // namespace vestiqora
