// pt-host, the host workbench: runs a payment-type module as the workstation does.
//   pt-host run SCENARIO... [--module PATH] [--headless] [--trace] [--out DIR] [--report FILE]
//   pt-host shift SCENARIO... [--orders N] [--trace] [--out DIR]   the scenarios round-robin in one start
//   pt-host protocol                      every message, request and tariff record layout
//   pt-host validate MODULE [--time-limit S]
//   pt-host defaults                      every exchange key a scenario can set, with its default
//   pt-host exchange                      what the exchange answers to each request
//   pt-host form                          the forms' controls with their kinds, and the keys of `field`
//   pt-host keys                          the key names and window messages of the operator's steps
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "src/platform/child_process.h"
#include "tools/pt-host/exchange/embedded_exchange.h"
#include "tools/pt-host/exchange/exchange_reference.h"
#include "tools/pt-host/protocol/record_layouts.h"
#include "tools/pt-host/scenario/run_scenarios.h"
#include "tools/pt-host/scenario/run_shift.h"
#include "tools/pt-host/scenario/workbench_reference.h"
#include "tools/pt-host/validate/child_tasks.h"
#include "tools/pt-host/validate/validate.h"

int main(int argc, char** argv) {
    // On Windows each validate check runs in this program started again for it.
    if (const auto request = pt::platform::ChildRequestOf(argc, argv)) {
        if (const auto code = pt::host::ServeValidateTask(*request)) return *code;
        std::cerr << "pt-host: no such child task: " << request->task.name << '\n';
        return 2;
    }
    CLI::App app{"pt-host: runs a payment-type module as its host does, plays the exchange and its tariff "
                 "subsystem, and validates any payment-type module"};
    app.require_subcommand(1);

    pt::host::RunOptions run_options;
    std::vector<std::string> scenarios;
    CLI::App* run = app.add_subcommand("run", "run scenario files (exit 0 all hold, 1 one fails, 2 cannot run)");
    run->add_option("scenario", scenarios, "scenario files (YAML)")->required();
    run->add_option("--module", run_options.module_path,
                    "a module file loaded by path (default: the plug-in linked in, which alone allows "
                    "operator actions and a moved clock)");
    run->add_flag("--trace", run_options.trace, "print every message and request with its decoded fields");
    run->add_option("--out", run_options.out_dir, "folder for snapshots")->capture_default_str();
    run->add_option("--report", run_options.report_path, "write a JSON report of the run");
    run->add_flag("--headless", run_options.headless,
                  "the linked-in plug-in's form without windows, as on Linux (on Windows it is real windows)");

    pt::host::ShiftOptions shift_options;
    std::vector<std::string> shift_scenarios;
    CLI::App* shift = app.add_subcommand(
        "shift", "play scenarios round-robin as the orders of one working session of the linked-in plug-in and "
                 "compare the heap in use after it with the heap after the first round (exit 0 back and all held, "
                 "1 grown or one failed, 2 cannot run)");
    shift->add_option("scenario", shift_scenarios, "scenario files (YAML), one order each per round")->required();
    shift->add_option("--orders", shift_options.orders, "orders in the shift, the warm-up round included")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    shift->add_flag("--trace", shift_options.trace, "print every message and request with its decoded fields");
    shift->add_option("--out", shift_options.out_dir, "folder for snapshots")->capture_default_str();

    CLI::App* protocol = app.add_subcommand("protocol", "print the record layouts of every message, request and tariff record");

    CLI::App* defaults = app.add_subcommand("defaults", "print every key of the embedded exchange with its default");
    CLI::App* exchange = app.add_subcommand("exchange", "print what the embedded exchange answers to each request");
    CLI::App* form = app.add_subcommand("form", "print the plug-in's forms' controls with their kinds, and the keys of "
                                                "a `field` check");
    CLI::App* keys = app.add_subcommand("keys", "print the key names and window messages a scenario's steps take");

    std::string module_path;
    pt::host::ValidateOptions validate_options;
    CLI::App* validate = app.add_subcommand("validate", "check a payment-type module against the host protocol");
    validate->add_option("module", module_path, "the module file")->required();
    validate->add_option("--time-limit", validate_options.time_limit_seconds, "seconds each check may take")
        ->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (*run) return pt::host::RunScenarios(scenarios, run_options, std::cout, std::cerr);
    if (*shift) {
        pt::host::ShiftFigures figures;
        return pt::host::RunShift(shift_scenarios, shift_options, std::cout, std::cerr, figures);
    }
    if (*protocol) {
        pt::host::PrintProtocolReference(std::cout);
        return 0;
    }
    if (*defaults) {
        for (const auto& [key, value] : pt::host::EmbeddedExchange().Keys()) std::cout << key << " = " << value << '\n';
        return 0;
    }
    if (*exchange) {
        pt::host::PrintExchangeReference(std::cout);
        return 0;
    }
    if (*form) {
        pt::host::PrintFormReference(std::cout);
        return 0;
    }
    if (*keys) {
        pt::host::PrintKeyReference(std::cout);
        return 0;
    }
    if (*validate) return pt::host::RunValidate(module_path, std::cout, validate_options);
    return 2;
}
