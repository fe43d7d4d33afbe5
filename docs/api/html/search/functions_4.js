var searchData=
[
  ['profile_0',['Profile',['../classOrvane_1_1Motion_1_1Profile.html#a77b19d51ab59e8d4dff24f4ff9322656',1,'Orvane::Motion::Profile']]]
];
