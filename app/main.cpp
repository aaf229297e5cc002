#include "app/auris_app.h"

int main(int argc, char** argv) {
    CAurisApp app(argc, argv);
    app.InitInstance();
    return 0;
}
