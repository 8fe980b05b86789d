# bash completion for tavix-cli                                -*- shell-script -*-
#
# Completes the commands, each command's options, the values of --sort, the
# list names of --from and --to (the .txt files of the current directory,
# without ".txt") and file names. Works with and without the bash-completion
# package.

_tavix_cli_files() {
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -- "$1"))
}

_tavix_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--sort=fr" reaches us as "--sort" "=" "fr" (and "--sort=" as "--sort" "=").
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W 'profile move-copy headwords --help --version' -- "$cur"))
    return
  fi

  local command=${COMP_WORDS[1]} options
  case $command in
    profile)
      case $prev in
        -o | --results | --stop-list)
          _tavix_cli_files "$cur"
          return ;;
        -n | --lists)
          return ;;
        --sort)
          COMPREPLY=($(compgen -W 'alpha freq range none' -- "$cur"))
          return ;;
      esac
      options='-o --results -n --lists --no-list1 --no-list2 --no-list3 --no-forms
        --no-numbers --no-others --sort --batch --stop-list --ignore-angle --update --zero
        --mark --overwrite -y --yes --no -q --quiet -h --help'
      # After "--" every word is a file.
      local i
      for ((i = 2; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
          _tavix_cli_files "$cur"
          return
        fi
      done
      if [[ $cur != -* ]]; then
        _tavix_cli_files "$cur"
        return
      fi
      ;;
    move-copy | headwords)
      case $prev in
        --from | --to)
          local IFS=$'\n' names=() file
          for file in *.[tT][xX][tT]; do
            [[ -f $file ]] && names+=("${file%.*}")
          done
          COMPREPLY=($(compgen -W '${names[@]}' -- "$cur"))
          return ;;
        --limit)
          return ;;
      esac
      if [[ $command == move-copy ]]; then
        options='--from --to --greater --equal --less --limit --copy --headwords-only
          --family-totals --no-append -h --help'
      else
        options='--from --to -h --help'
      fi
      ;;
    *)
      return ;;
  esac
  COMPREPLY=($(compgen -W "$options" -- "$cur"))
} &&
  complete -F _tavix_cli tavix-cli

# ex: filetype=sh
